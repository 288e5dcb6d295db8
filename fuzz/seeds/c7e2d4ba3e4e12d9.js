function fib(n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2) }
document.write(fib(15) + " " + fib("7") + " " + fib(true) + " " + fib(null) + " " + fib(2.5) + "\n")
function f(n) { if (n <= 0) return 1 / 0; return f(n - 1) + 1 }
document.write(f(5) + "\n")
function g(n) { if (n <= 0) return n / 0; return g(n - 1) + 1 }
document.write(g(5) + "\n")
function h(n) { if (n) return h(n - 1) * 2; else return 1 }
document.write(h(10) + " " + h(-3 + 3) + "\n")
function r(n) { return r(n + 1) }
document.write("before\n")
r(0)
document.write("after\n")
