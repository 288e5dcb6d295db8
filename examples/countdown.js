// options: --status
// A countdown in the status line: each tick shows the time left in window.status and
// sets a timer for the next one, a second later. Run it with --status to see the status
// line; with --real-time it takes the five seconds for real.

var left = 5
var ticks = 0

function tick() {
    ticks++
    if (left > 0) {
        window.status = "Launch in " + left + " second" + (left == 1 ? "" : "s")
        left--
        setTimeout("tick()", 1000)
    } else {
        window.status = "Liftoff!"
        document.writeln("Liftoff after " + ticks + " ticks.")
    }
}

// A timer that is set and then cleared never runs.
var abort = setTimeout("document.writeln('Aborted!')", 2500)
clearTimeout(abort)

document.writeln("Countdown started.")
tick()
