// zemjs on pages (FILE.html): the example pages against their expected output, whole
// and in pieces of every size from 1 to 64 bytes; then pages of a few lines, markup in
// and both streams out, each whole and in pieces of 1 and 5 bytes, which must not
// change what comes out.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Markup.h"
#include "RunCommand.h"

using namespace command_run;

namespace {

namespace fs = std::filesystem;

// The pages are read where they stand in the source tree, so an edited page or expected file
// counts at the next run, with no copy to renew.
fs::path pagesFolder() { return fs::path(ZEMJS_SOURCE_DIR) / "examples" / "pages"; }

// The options of an example page, from its first line ("<!-- options: --text ... -->");
// an events file is named relative to the page.
std::vector<std::string> exampleOptions(const fs::path &page) {
    std::string first = readText(page);
    // In a page without a line end find gives npos, and substr then keeps the whole text.
    first = first.substr(0, first.find('\n'));
    const std::string lead = "<!-- options: ";
    std::vector<std::string> options;
    // The options comment has to start at the page's first byte. With even a blank in front of it
    // the page simply runs without options.
    if (first.rfind(lead, 0) != 0) return options;
    // What is left lies between the lead and the closing mark. With the options "--text --confirm
    // no" the lead takes 14 characters and the closing mark, its blank included, stands at 33, so
    // 33 - 14 = 19 characters are read.
    std::stringstream words(first.substr(lead.size(), first.rfind(" -->") - lead.size()));
    std::string word;
    // Words are split at white space and quotes mean nothing, so an option's value in a page's
    // first line cannot hold a blank.
    while (words >> word) {
        // The word before this one is already in options, which is how an events file is known.
        // Only "--events" as a word of its own is seen; a name joined to it by an equals sign
        // stays as written. An absolute name stays absolute, because the path operator then drops
        // the folder on its left.
        if (!options.empty() && options.back() == "--events") word = (page.parent_path() / word).string();
        options.push_back(word);
    }
    return options;
}

std::vector<std::string> examplePages() {
    std::vector<std::string> names;
    // The order of a directory is not fixed, so nothing may depend on which page comes first. The
    // iterator throws when the folder cannot be opened.
    for (const fs::directory_entry &entry : fs::directory_iterator(pagesFolder())) {
        fs::path expected = entry.path();
        expected.replace_extension(".expected");
        // A page joins the examples by having an .expected file of the same name beside it; a page
        // without one is passed over in silence, not reported. The stem is kept because the test
        // adds either ending to it.
        if (entry.path().extension() == ".html" && fs::exists(expected)) names.push_back(entry.path().stem().string());
    }
    return names;
}

// The parameter is a page's stem, such as "order". There is nothing to set up, since each run of
// the command starts from the files.
class ExamplePage : public testing::TestWithParam<std::string> {};

}  // namespace

// The examples are found by looking in the folder, so an expected file that is deleted or renamed
// would only make the run shorter. This list of names turns that into a failure.
TEST(PageExamples, EveryKindOfPageHasAnExample) {
    // An order form, a validation on submit, a navigating select, a frameset, a page
    // written by its script, a status-bar scroller and rollovers.
    for (const char *name : {"order", "register", "menu", "tour", "tables", "ticker", "rollover"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(fs::exists(pagesFolder() / (std::string(name) + ".expected")));
    }
}

TEST_P(ExamplePage, PrintsItsExpectedOutputWholeAndInPiecesOfEverySize) {
    fs::path page = pagesFolder() / (GetParam() + ".html");
    std::string expected = readText(pagesFolder() / (GetParam() + ".expected"));
    // Without this check, an expected file that is empty by mistake would agree with a page that
    // prints nothing.
    ASSERT_FALSE(expected.empty());
    std::vector<std::string> options = exampleOptions(page);
    // Chunk 0 stands for the run without --chunk, so a page is run 65 times. Small sizes put a cut
    // inside tags, names and strings at nearly each place, and the larger ones move the cuts
    // against the text, so a fault at one boundary shows at some size.
    for (int chunk = 0; chunk <= 64; ++chunk) {
        SCOPED_TRACE("chunk " + std::to_string(chunk));
        std::vector<std::string> arguments = options;
        if (chunk > 0) arguments.insert(arguments.end(), {"--chunk", std::to_string(chunk)});
        arguments.push_back(page.string());
        // Only the status and run.out are looked at, so whatever the run is meant to show has to
        // stand in the expected file.
        Outcome run = runZemjs(arguments, "", /*merged=*/true);
        // An example page has to run without script errors and with actions that find their field
        // or link, since either would end the run with 1.
        EXPECT_EQ(run.status, 0);
        // This ends the test at the first size that differs, so that a wrong page does not print
        // its whole text 65 times. The trace names the size.
        ASSERT_EQ(run.out, expected);
    }
}

// The stem becomes the last part of the test's name, so one page can be picked with a filter, and
// the name does not change when pages are added. GoogleTest takes only letters, digits and
// underscores there, and no name twice, so a page's file name must keep to that.
INSTANTIATE_TEST_SUITE_P(Pages, ExamplePage, testing::ValuesIn(examplePages()),
                         [](const testing::TestParamInfo<std::string> &info) { return info.param; });

namespace {

// A page of a few lines with the files beside it, run with options; "DIR" in the
// expected streams stands for the page's folder.
struct PageCase {
    const char *name;
    // The command gets the first file as its argument; the others are only written beside it, for
    // a frame or a script's src to find. A name may hold a folder, as lib/helper.js does.
    std::vector<std::pair<std::string, std::string>> files;  // page.html first
    std::vector<std::string> options;
    // The exit status: 0 for a clean run, 1 when a script or handler fails, a script's file cannot
    // be read or an action finds nothing to act on. The run still goes on to print the page, so
    // such a row has text in out as well.
    int status;
    // Being a C string, it ends at its first zero byte. That is enough for the first row, where
    // the zero byte of the markup comes out as a blank and the 0xff byte after it unchanged.
    const char *out;
    const char *err;
};

// A text with every byte of the literal, a zero byte too.
template <size_t size>
std::string withBytes(const char (&text)[size]) {
    // The array's size counts the closing zero that the compiler adds, hence the 1 taken off.
    // Building the string from the pointer alone would stop at the first zero byte inside the
    // text.
    return std::string(text, size - 1);
}

// Used for headings nested 30 deep. If each level doubled the text, one letter would grow to 2 to
// the 30th, over a thousand million, so a return of that fault could not pass unseen.
std::string repeated(const std::string &text, int times) {
    std::string all;
    for (int time = 0; time < times; ++time) all += text;
    return all;
}

std::string replaced(std::string text, const std::string &from, const std::string &to) {
    // The search goes on behind the text just put in. A folder whose own path holds "DIR" would
    // otherwise be found again inside its replacement, and the loop would never end. For the same
    // reason from must not be empty: it would be found at each position.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Rows do not depend on each other, so they can be added or moved freely. The row on compound
// operators can be followed by hand. Field q goes 10 - 3 = 7, * 2.5 = 17.5, / 4 = 4.375, % 3 =
// 1.375. Field r goes 10 << 2 = 40, >>> 1 = 20, & 6 = 4, | 1 = 5, ^ 2 = 7. Field s divides by
// zero, which gives NaN here and not infinity. Each step reads the text the step before left in
// the field, so one operator that goes wrong spoils the end value.
const PageCase pageCases[] = {
    {"malformed markup is recovered as the parser recovers it",
     {{"page.html", withBytes("<html><body><h1>Shop<p>Open <b>late<table><tr><td>A<td>B</tr><tr><td>long cell</table></td></td>\n"
                              "<form name=f><input name=q value=x\"y></form><p>end\0\xff<a href=next.html>Next")}},
     {"--text"}, 0,
     "Shop\n====\n\nOpen late\n\nA          B\nlong cell\n\n[x\"y]\n\nend \xffNext <file://DIR/next.html>\n", ""},
    {"a form written by a script is part of the model",
     {{"page.html", "<body><script>\n"
                    "document.write('<form name=\"w\"><input name=\"n\" value=\"3\" onChange=\"this.form.twice.value = this.value * 2\">')\n"
                    "document.write('<input name=\"twice\"></form>')\n"
                    "</script><script>document.write('<p>' + document.forms.length + ' form, n=' + document.w.n.value)</script></body>"}},
     {"--text", "--type", "w.n=21"}, 0, "[21] [42]\n\n1 form, n=3\n", ""},
    {"radio buttons of one name are a group: one is checked at a time",
     {{"page.html", "<form name=f onSubmit=\"alert(this.size.length + ' ' + this.size[0].checked + this.size[1].checked + this.size[2].checked)\">\n"
                    "<input type=radio name=size value=s checked onClick=\"alert('s')\">S "
                    "<input type=radio name=size value=m onClick=\"alert('m ' + this.checked)\">M <input type=radio name=size value=l>L\n</form>"}},
     {"--text", "--submit", "f", "--click", "f.size[1]", "--submit", "f"}, 0, "( ) S (x) M ( ) L\n",
     "alert: 3 100\nsubmit: GET file://DIR/page.html?size=s\nalert: m 1\nalert: 3 010\nsubmit: GET file://DIR/page.html?size=m\n"},
    {"select lists answer their options and send the selected ones",
     {{"page.html", "<form name=f action=/find>\n"
                    "<select name=one onChange=\"alert(this.selectedIndex + ' ' + this.options[this.selectedIndex].text + '=' + this.options[this.selectedIndex].value)\">"
                    "<option>Red<option value=g>Green<option value=b>Blue</select>\n"
                    "<select name=many multiple><option value=1 selected>One<option value=2>Two<option value=3 selected>Three</select>\n</form>"
                    "<script>document.write(document.f.one.length + ' ' + document.f.one.selectedIndex + ' ' + document.f.many.selectedIndex + ' ' + document.f.one.options[0].value)</script>"}},
     {"--text", "--select", "f.one=2", "--submit", "f"}, 0, "[Blue] [One, Three]\n3 0 0 Red\n",
     "alert: 2 Blue=b\nsubmit: GET file:///find?one=b&many=1&many=3\n"},
    {"a submission is encoded as browsers send it, with the button that sent it",
     {{"page.html", "<form name=f action=\"http://x.example/cgi-bin/q?old=1\">\n"
                    "<input name=\"a b\" value=\"one two&three=4%\"><input type=hidden name=h value=\"caf\xe9\"><input type=checkbox name=c value=on1><input type=checkbox name=d checked>\n"
                    "<input type=password name=p value=secret><textarea name=t>line one\nline two</textarea><input type=submit name=go value=Go><input type=submit name=other value=Other>\n"
                    "</form>\n<form method=POST><input name=z value=1></form>"}},
     {"--text", "--url", "http://x.example/dir/page.html", "--click", "f.go", "--submit", "1"}, 0,
     "[one two&three=4%] [ ] [x] [******] [line one\nline two] [ Go ] [ Other ]\n[1]\n",
     "submit: GET http://x.example/cgi-bin/q?a+b=one+two%26three%3D4%25&h=caf%E9&d=on&p=secret&t=line+one%0Aline+two&go=Go\n"
     "submit: POST http://x.example/dir/page.html z=1\n"},
    {"handlers that answer false stop what the event does",
     {{"page.html", "<form name=f action=/a onSubmit=\"return confirm('send?')\"><input type=submit name=s onClick=\"return this.form.n.value != ''\"><input name=n></form>\n"
                    "<a href=\"/away\" onClick=\"alert('leaving'); return false\">Away</a> <a href=\"/stay\">Stay</a>"}},
     {"--text", "--confirm", "no", "--click", "f.s", "--type", "f.n=x", "--click", "f.s", "--click", "Away", "--click", "Stay"}, 0,
     "[ Submit ] [x]\nAway <file:///away> Stay <file:///stay>\n",
     "confirm: send? (no)\nalert: leaving\nlocation: go to file:///stay\n"},
    {"frames are windows of their own; a call into another frame runs with its globals",
     {{"page.html", "<frameset rows=\"50%,*\" onLoad=\"alert('top has ' + frames.length + ' frames: ' + frames[0].name + ', ' + frames['right'].name)\">"
                    "<frame name=left src=left.html><frame name=right src=right.html></frameset>"},
      {"left.html", "<script>var where = 'left'\nfunction callRight() { parent.right.show(where) }</script>"
                    "<form name=f><input type=button name=b value=Call onClick=\"callRight()\"></form>"},
      {"right.html", "<script>var where = 'right'\nfunction show(from) { document.g.out.value = from + ' called ' + where + ' in ' + window.name + ', top is ' + (top == parent) }</script>"
                     "<form name=g><input name=out></form>"}},
     {"--text", "--click", "left.f.b"}, 0,
     "[frame left: file://DIR/left.html]\n\n[ Call ]\n\n[frame right: file://DIR/right.html]\n\n[left called right in right, top is true]\n",
     "alert: top has 2 frames: left, right\n"},
    {"compound assignments to host properties apply to the current value",
     {{"page.html", "<form name=f action=\"/go\"><input name=v value=\"hi\"></form><script>document.f.v.value += '!'\n"
                    "document.f.action += '?x=1'\ndocument.f.v.value += document.f.action</script>"}},
     {"--text", "--url", "http://h.example/", "--submit", "f"}, 0, "[hi!/go?x=1]\n",
     "submit: GET http://h.example/go?v=hi%21%2Fgo%3Fx%3D1\n"},
    {"the other compound operators work on a field's text as numbers",
     {{"page.html", "<form name=f><input name=q value=10><input name=r value=10><input name=s value=10></form><script>var f = document.f\n"
                    "f.q.value -= 3; f.q.value *= 2.5; f.q.value /= 4; f.q.value %= 3\n"
                    "f.r.value <<= 2; f.r.value >>>= 1; f.r.value &= 6; f.r.value |= 1; f.r.value ^= 2\n"
                    "f.s.value /= 0; document.write(f.q.value + ' ' + f.r.value + ' ' + f.s.value)</script>"}},
     {"--text"}, 0, "[1.375] [7] [NaN]\n1.375 7 NaN\n", ""},
    {"errors name the page and the line where the script or handler starts",
     {{"page.html", "<html><body>\n<p>one\n<script>\nvar ok = 1\nnoSuchThing.call()\n</script>\n"
                    "<form name=f><input type=button name=b value=B onClick=\"alsoMissing.go()\">\n"
                    "<input type=button name=c value=C onClick=\"x = (1 +* 2)\"></form>\n</body></html>"}},
     {"--text", "--click", "f.b"}, 1, "one\n\n[ B ] [ C ]\n",
     "DIR/page.html:3: run-time error in: noSuchThing.call\nDIR/page.html:8: syntax error: x = (1 +* 2)\n"
     "DIR/page.html:7: run-time error in: alsoMissing.go\n"},
    {"scripts run by their language, from files beside the page too",
     {{"page.html", "<script language=VBScript>document.write('vb')</script><script language=\"JavaScript1.2\">document.write('later')</script>"
                    "<script language=\"JavaScript1.0\">document.write('one ')</script><script language=JavaScript>document.write('two ')</script>"
                    "<script src=\"lib/helper.js\"></script><script>document.write(helper())</script><script src=\"missing.js\"></script>"},
      {"lib/helper.js", "function helper() { return 'three' }\n"}},
     {"--text"}, 1, "one two three\n",
     "zemjs: DIR/page.html:1: cannot read the script 'missing.js' (only files beside the page are read)\n"},
    {"the document answers what its markup says",
     {{"page.html", "<html><head><title>The  Title</title></head><body bgcolor=\"#ffcc00\" text=red link=blue>\n"
                    "<a name=top></a><a href=\"http://www.example.com:8080/a/b.html?q=1#frag\" name=ex>Ex</a><img name=logo src=logo.gif width=40 height=20>"
                    "<embed src=x.mid><applet code=A.class></applet>\n"
                    "<script>document.write(document.title + '|' + document.bgColor + document.fgColor + document.linkColor + '|' + document.lastModified + '|' + "
                    "document.referrer + '|' + document.links.length + document.anchors.length + document.images.length + document.embeds.length + document.applets.length + '|' + "
                    "document.links[0].hostname + ' ' + document.links[0].port + ' ' + document.links[0].pathname + ' ' + document.links[0].search + ' ' + "
                    "document.links[0].hash + '|' + document.logo.width * 2 + ' ' + document.images[0].src)</script>"}},
     {"--text", "--last-modified", "07/04/1996 10:30:00", "--referrer", "http://from.example/"}, 0,
     "Ex <http://www.example.com:8080/a/b.html?q=1#frag> [logo.gif] The Title|#ffcc00redblue|07/04/1996 10:30:00|http://from.example/|12111|"
     "www.example.com 8080 /a/b.html ?q=1 #frag|80 logo.gif\n", ""},
    {"an assigned onload fires after the page, timers run on the page's clock, onUnload last",
     {{"page.html", "<body onUnload=\"alert('bye')\"><script>function start() { alert('started ' + new Date().getSeconds()); setTimeout('later()', 3000) }\n"
                    "function later() { alert('later ' + new Date().getSeconds()) }\nwindow.onload = start</script>"}},
     {"--text", "--date", "1996-07-04 10:30:05"}, 0, "", "alert: started 5\nalert: later 8\nalert: bye\n"},
    {"handlers assigned by scripts count as the markup's",
     {{"page.html", "<form name=f><input type=button name=b value=B></form><a href=a.html name=al><img name=pic src=p.gif></a>\n"
                    "<script>function hi() { alert('hi ' + this.name); return false }\ndocument.f.b.onclick = hi\ndocument.links[0].onmouseover = hi</script>"}},
     {"--text", "--click", "f.b", "--over", "pic"}, 0, "[ B ]\n[p.gif] <file://DIR/a.html>\n", "alert: hi b\nalert: hi null\n"},
    {"a reset puts back the markup's values, which the defaults keep",
     {{"page.html", "<form name=f onReset=\"alert('reset ' + this.t.value)\"><input name=t value=start onFocus=\"show()\"><input type=checkbox name=c checked>"
                    "<select name=s><option>A<option selected>B</select><input type=reset name=r></form>\n"
                    "<script>function show() { var f = document.f; alert(f.t.value + ' ' + f.t.defaultValue + ' ' + f.c.checked + f.c.defaultChecked + ' ' + "
                    "f.s.selectedIndex + f.s.options[0].defaultSelected + f.s.options[1].defaultSelected) }</script>"}},
     {"--text", "--type", "f.t=changed", "--click", "f.c", "--select", "f.s=0", "--click", "f.r", "--focus", "f.t"}, 0,
     "[start] [x] [B] [ Reset ]\n", "alert: reset changed\nalert: start start 11 101\n"},
    {"timers run in the window that set them",
     {{"page.html", "<frameset cols=\"*,*\"><frame name=a src=a.html><frame name=b src=b.html></frameset>"},
      {"a.html", "<script>var who = 'a'\nsetTimeout('parent.b.document.f.t.value = who', 10)</script>"},
      {"b.html", "<script>var who = 'b'\nsetTimeout('document.f.u.value = who', 20)</script><form name=f><input name=t><input name=u></form>"}},
     {"--text"}, 0, "[frame a: file://DIR/a.html]\n\n[frame b: file://DIR/b.html]\n\n[a] [b]\n", ""},
    {"a script's submit() sends the form without asking onSubmit",
     {{"page.html", "<form name=f action=/s onSubmit=\"alert('not asked')\"><input name=q value=1></form><script>document.f.submit()</script>"
                    "<form name=g><input type=button name=b onClick=\"this.form.submit()\"><input name=r value=2></form>"}},
     {"--url", "http://s.example/p.html", "--text", "--click", "g.b"}, 0, "[1]\n[  ] [2]\n",
     "submit: GET http://s.example/s?q=1\nsubmit: GET http://s.example/p.html?r=2\n"},
    {"what handlers write after the page has loaded goes at the end of its body, and is walked",
     {{"page.html", "<p>top<form name=f><input type=button name=b value=B onClick=\"document.write('<p>clicked <script>document.write(1 + 1)</' + 'script>')\"></form>"}},
     {"--text", "--click", "f.b", "--click", "f.b"}, 0, "top\n\n[ B ]\n\nclicked 2\n\nclicked 2\n", ""},
    {"what scripts in the head write starts the body, in the order written",
     {{"page.html", "<html><head><script>document.write('first ')</script><script>document.write('<b>second</b> ')</script></head>"
                    "<body>third <script>document.write('fourth')</script> fifth</body></html>"}},
     {"--text"}, 0, "first second third fourth fifth\n", ""},
    {"a heading inside headings is underlined once: the text does not double at each level",
     {{"page.html", "<body>" + repeated("<h2>", 30) + "x"}}, {"--text"}, 0, "x\n-\n", ""},
    {"actions on what the page does not have say so",
     {{"page.html", "<form name=f><input name=a></form><a href=x>X</a>"}},
     {"--text", "--type", "f.b=1", "--click", "g.a", "--submit", "3", "--over", "Y", "--select", "f.a=0"}, 1, "[]\nX <file://DIR/x>\n",
     "zemjs: type f.b=1: the page has no such field\nzemjs: click g.a: the page has no such field\nzemjs: submit 3: the page has no such form\n"
     "zemjs: over Y: the page has no such link\nzemjs: select f.a=0: no such option\n"},
};

}  // namespace

// Each row is run three times against the same expected streams, so a difference that comes only
// from the cuts shows as a failure in a chunk run while the whole run passes.
TEST(PageCommand, PagesGiveTheSameOutputWholeAndInPieces) {
    for (const PageCase &row : pageCases) {
        SCOPED_TRACE(row.name);
        // Made anew for each row, so that a row whose script or frame must not be found cannot
        // pick up a file of the row before.
        TestFolder folder;
        std::string page;
        for (const auto &file : row.files) {
            std::string path = folder.file(file.first, file.second);
            // Only the first path is kept. The loop still goes through the rest, because frames
            // and script files have to be in place before the command starts.
            if (page.empty()) page = path;
        }
        for (const char *chunk : {"0", "1", "5"}) {
            SCOPED_TRACE(std::string("chunk ") + chunk);
            std::vector<std::string> arguments = row.options;
            // The parser refuses --chunk 0 as a usage error, so "0" here means leaving the option
            // out. The insertion works on a copy, and the row's own options stay unchanged for the
            // next size.
            if (std::string(chunk) != "0") arguments.insert(arguments.begin(), {"--chunk", chunk});
            arguments.push_back(page);
            Outcome run = runZemjs(arguments);
            EXPECT_EQ(run.status, row.status);
            // The folder is put into the expected text, not taken out of the real output, so what
            // the command printed is compared untouched, and a wrong path in it shows.
            EXPECT_EQ(run.out, replaced(row.out, "DIR", folder.folder));
            EXPECT_EQ(run.err, replaced(row.err, "DIR", folder.folder));
        }
    }
}

// Without --text the command prints the page as markup, which makes the end state of its fields
// visible.
TEST(PageCommand, ThePageIsTheMarkupAsItStandsAtTheEnd) {
    // Written text in place, the fields' state in their attributes, a rollover's src.
    TestFolder folder;
    // The script changes one thing of each kind after the markup has set it: a field's text, a
    // check mark, a text area, a selected option and an image's source. The page writes most
    // attributes without quotes, and the output has them quoted.
    std::string page = folder.file("page.html",
        "<body><form name=f><input name=t value=old><input type=checkbox name=c checked><textarea name=a>first</textarea>"
        "<select name=s><option>A<option>B</select></form><img name=i src=off.gif>"
        "<script>document.write('<p id=w>written</p>')\ndocument.f.t.value = 'new'\ndocument.f.c.checked = false\n"
        "document.f.a.value = 'a < b'\ndocument.f.s.options[1].selected = true\ndocument.i.src = 'on.gif'</script></body>");
    Outcome run = runZemjs({page});
    EXPECT_EQ(run.status, 0) << run.err;
    // These pieces are looked for one by one, so their order in the page is not checked. The text
    // area's "a < b" must come out escaped, the check mark must be gone from the tag, and the
    // written paragraph must follow directly on the script that wrote it.
    for (const char *shown : {"<input name=\"t\" value=\"new\">", "<input type=\"checkbox\" name=\"c\">", "<textarea name=\"a\">a &lt; b</textarea>",
                              "<option>A</option><option selected>B</option>", "<img name=\"i\" src=\"on.gif\">", "</script><p id=\"w\">written</p>"}) {
        SCOPED_TRACE(shown);
        EXPECT_NE(run.out.find(shown), std::string::npos) << run.out;
    }
}

// A command line that is wrong must be refused before the page is loaded, or its scripts would
// already have acted when the message comes.
TEST(PageCommand, UsageErrorsOfPagesRunNothing) {
    TestFolder folder;
    std::string page = folder.file("page.html", "<script>alert('ran')</script>");
    std::string events = folder.file("bad.events", "click f.a\njump f.b\n");
    struct Row {
        std::vector<std::string> arguments;
        const char *message;
    };
    // The second row has no page at all: an action such as --click makes no sense for a script
    // given with -e. In the third, "f.a" lacks the equals sign and the value that --type needs.
    const Row rows[] = {
        {{page, "-e", "1"}, "a page is one file"},
        {{"--click", "f.a", "-e", "1"}, "act on a page"},
        {{"--type", "f.a", page}, "--type expects NAME=VALUE"},
        {{"--events", events, page}, "bad.events:2: unknown action 'jump'"},
        {{"--events", folder.folder + "/none", page}, "cannot read"},
        {{"--date", "yesterday", page}, "--date expects a date"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.message);
        Outcome run = runZemjs(row.arguments);
        // Status 2 keeps a wrong command line apart from a page whose scripts failed, which ends
        // with 1.
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find(row.message), std::string::npos) << run.err;
        // Alerts are printed on the error stream with "alert: " in front, so this would find the
        // page's own alert if its script had run.
        EXPECT_EQ(run.err.find("alert: ran"), std::string::npos);
    }
}

// Standard input has no file name whose ending could tell a page from a script, so --html says it.
TEST(PageCommand, StandardInputIsAPageWithHtml) {
    Outcome run = runZemjs({"--html", "--text", "-"}, "<h2>Hi</h2><script>document.write(2 + 2)</script>");
    EXPECT_EQ(run.status, 0);
    // A second-level heading is underlined with dashes, one for each letter, so "Hi" gets two. The
    // 4 is what the script wrote, as a paragraph of its own after the heading.
    EXPECT_EQ(run.out, "Hi\n--\n\n4\n");
}

// The loader may cut a page only where the parser can stop, so a proposed cut is moved on to a
// place behind the tag it would split.
TEST(MarkupCuts, ACutInsideATagMovesPastItsEnd) {
    struct Row {
        const char *text;
        size_t from;  // the cut before
        // May lie behind the end of the text, as in the last row, where 5 is brought back to the
        // length 1.
        size_t proposed;
        size_t cut;
    };
    // In "ab</script>cd" the tag starts at 2 and is 9 characters long, so it ends at 11: cuts at 3
    // and 4 move there, while 2 and 12 are outside it and stay. In "a < b and c" a blank follows
    // the '<', so 3 stays too. The unclosed tag is 10 characters long, and with no end to move
    // behind, the cut goes to the end of the text.
    const Row rows[] = {
        {"ab</script>cd", 0, 4, 11},   // inside an end tag's name: the push parser would lose it
        {"ab</script>cd", 0, 3, 11},
        {"ab</script>cd", 0, 2, 2},    // before the tag
        {"ab</script>cd", 0, 12, 12},  // after it
        {"ab</script>cd", 11, 12, 12},
        {"a < b and c", 0, 3, 3},      // a '<' that opens no tag
        {"<p class=x", 0, 4, 10},      // a tag the text does not close: the end
        {"<p>text text", 3, 8, 8},     // nothing but text since the cut before
        {"x", 0, 5, 1},
    };
    for (const Row &row : rows) {
        // Several rows share one text, so the proposed cut is needed in the trace to tell them
        // apart.
        SCOPED_TRACE(std::string(row.text) + " at " + std::to_string(row.proposed));
        EXPECT_EQ(zemjs_cli::markupCutFrom(row.text, row.from, row.proposed), row.cut);
    }
}
