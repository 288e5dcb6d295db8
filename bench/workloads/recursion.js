// Recursion: script calls that nest deeply and often.
function fib(n) {
    if (n < 2) return n
    return fib(n - 1) + fib(n - 2)
}
function depth(n) {
    if (n == 0) return 0
    return 1 + depth(n - 1)
}
function ackermann(m, n) {
    if (m == 0) return n + 1
    if (n == 0) return ackermann(m - 1, 1)
    return ackermann(m - 1, ackermann(m, n - 1))
}
document.write("recursion " + fib(21) + " " + depth(5000) + " " + ackermann(2, 300) + "\n")
