// A month's calendar as an HTML table, written with document.write as the page loads.
// The month is fixed (February 1996, a leap year) so the output is always the same.

function daysInMonth(month, year) {
    var lengths = new Array(12)
    lengths[0] = 31; lengths[1] = 28; lengths[2] = 31; lengths[3] = 30
    lengths[4] = 31; lengths[5] = 30; lengths[6] = 31; lengths[7] = 31
    lengths[8] = 30; lengths[9] = 31; lengths[10] = 30; lengths[11] = 31
    if (month == 1 && year % 4 == 0 && (year % 100 != 0 || year % 400 == 0))
        return 29
    return lengths[month]
}

function monthName(month) {
    var names = "January February March April May June July August September October November December"
    return names.split(" ")[month]
}

function writeCalendar(month, year) {
    var first = new Date(year - 1900, month, 1)
    var startDay = first.getDay()
    var days = daysInMonth(month, year)
    var weekdays = "Su Mo Tu We Th Fr Sa".split(" ")

    document.writeln("<TABLE BORDER=1>")
    document.writeln("<CAPTION>" + monthName(month).bold() + " " + year + "</CAPTION>")
    document.write("<TR>")
    for (var i = 0; i < 7; i++)
        document.write("<TH>" + weekdays[i] + "</TH>")
    document.writeln("</TR>")

    var cell = 0
    document.write("<TR>")
    for (; cell < startDay; cell++)
        document.write("<TD></TD>")
    for (var day = 1; day <= days; day++) {
        if (cell > 0 && cell % 7 == 0)
            document.write("</TR>\n<TR>")
        document.write("<TD>" + day + "</TD>")
        cell++
    }
    for (; cell % 7 != 0; cell++)
        document.write("<TD></TD>")
    document.writeln("</TR>")
    document.writeln("</TABLE>")
}

writeCalendar(1, 1996)
