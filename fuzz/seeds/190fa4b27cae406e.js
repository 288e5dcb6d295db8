function p(n, p) { if (n < 1) return 0; return p(n - 1, p) + 1 }
document.write(p(3, 4) + "\n")
