// Showing a date and a time the way a page's header would. The date is fixed (the
// afternoon of 4 July 1996) so that the output is always the same; a page would use
// new Date() for the moment it is read. The dialect takes dates as local standard
// time, in summer too: where clocks are put forward in summer this shows an hour more.

function dayName(date) {
    return "Sunday Monday Tuesday Wednesday Thursday Friday Saturday".split(" ")[date.getDay()]
}

function monthName(date) {
    var names = "January February March April May June July August September October November December"
    return names.split(" ")[date.getMonth()]
}

// getYear counts the years since 1900.
function fullYear(date) {
    return date.getYear() + 1900
}

function twoDigits(number) {
    return (number < 10 ? "0" : "") + number
}

function clockText(date) {
    var hours = date.getHours()
    var half = hours < 12 ? "AM" : "PM"
    hours = hours % 12
    if (hours == 0) hours = 12
    return hours + ":" + twoDigits(date.getMinutes()) + ":" + twoDigits(date.getSeconds()) + " " + half
}

function greeting(date) {
    var hours = date.getHours()
    if (hours < 12) return "Good morning"
    if (hours < 18) return "Good afternoon"
    return "Good evening"
}

var DAY = 24 * 60 * 60 * 1000

// Whole days from one midnight to another.
function daysBetween(earlier, later) {
    return Math.round((later.getTime() - earlier.getTime()) / DAY)
}

var now = new Date(96, 6, 4, 14, 5, 9)
var today = new Date(now.getYear(), now.getMonth(), now.getDate())
var newYear = new Date(now.getYear(), 0, 1)
var christmas = new Date(now.getYear(), 11, 25)

document.writeln(greeting(now) + "!")
document.writeln("Today is " + dayName(now) + ", " + monthName(now) + " " + now.getDate() + ", " + fullYear(now) + ".")
document.writeln("The time is " + clockText(now) + ".")
document.writeln("This is day " + (daysBetween(newYear, today) + 1) + " of the year.")
document.writeln("Only " + daysBetween(today, christmas) + " days until Christmas.")
document.writeln("Short form: " + (now.getMonth() + 1) + "/" + now.getDate() + "/" + twoDigits(now.getYear()))
