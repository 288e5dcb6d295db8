// Arrays: a sieve of primes, filled by index and read back by index, run several times.
var limit = 30000
var primes = 0
var last = 0
for (var round = 0; round < 6; round++) {
    var composite = new Array()
    for (var i = 0; i < limit; i++) composite[i] = 0
    for (var p = 2; p * p < limit; p++)
        if (composite[p] == 0)
            for (var m = p * p; m < limit; m += p) composite[m] = 1
    for (var k = 2; k < limit; k++)
        if (composite[k] == 0) { primes++; last = k }
}
document.write("array-sieve " + primes + " " + last + "\n")
