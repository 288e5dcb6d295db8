// Checking a form before it is sent: each field is tested, and the first problem is
// shown with alert, as a page's onSubmit handler would. The entries are made up here.

function isBlank(text) {
    for (var i = 0; i < text.length; i++)
        if (text.charAt(i) != " ") return false
    return true
}

function isDigits(text) {
    if (text.length == 0) return false
    for (var i = 0; i < text.length; i++) {
        var c = text.charAt(i)
        if (c < "0" || c > "9") return false
    }
    return true
}

function isEmail(text) {
    var at = text.indexOf("@")
    if (at < 1) return false
    var dot = text.lastIndexOf(".")
    return dot > at + 1 && dot < text.length - 1
}

// Answers the first problem with the entry, or "" when it may be sent.
function problemWith(entry) {
    if (isBlank(entry.name)) return "Please enter your name."
    if (!isEmail(entry.email)) return "\"" + entry.email + "\" is not an e-mail address."
    if (!isDigits(entry.zip) || entry.zip.length != 5) return "A ZIP code has five digits."
    var age = parseInt(entry.age, 10)
    if (!isDigits(entry.age) || age < 18 || age > 120) return "Your age must be a number from 18 to 120."
    return ""
}

function checkForm(entry) {
    var problem = problemWith(entry)
    if (problem != "") {
        alert(problem)
        return false
    }
    document.writeln("Sent: " + entry.name + " <" + entry.email + ">, " + entry.zip + ", age " + entry.age)
    return true
}

function makeEntry(name, email, zip, age) {
    var entry = new Object()
    entry.name = name
    entry.email = email
    entry.zip = zip
    entry.age = age
    return entry
}

var sent = 0
var entries = new Array(5)
entries[0] = makeEntry("Ada Lovelace", "ada@example.org", "02139", "36")
entries[1] = makeEntry("   ", "nobody@example.org", "12345", "40")
entries[2] = makeEntry("Grace", "grace.example.org", "20500", "45")
entries[3] = makeEntry("Alan", "alan@example.net", "1234", "41")
entries[4] = makeEntry("Kid", "kid@example.com", "54321", "12")
for (var n = 0; n < 5; n++)
    if (checkForm(entries[n])) sent++
document.writeln(sent + " of 5 forms sent.")
