function k(n) { if (n < 1) return 0; return k(n - 1) + h(n) } function h(n) { return n * 2 }
function h3(n) { return n * 3 } k(40); x = k(30); h = h3; document.write('' + x + ',' + k(30))
