/*
 * Plays a scenario, a text of steps one per line, against a runtime built from a scene catalog,
 * and serves as that runtime's host with a clock that moves only on advance steps. run stores the
 * lines, or pulls them one at a time from a StepSource, checks the advances, then play starts the
 * runtime and walks the steps. Each line is split into words and handed to step, which drives the
 * runtime's input or calls expect. A message box from the runtime calls back into message_box,
 * which runs further steps in a nested loop until "ok". Problems throw Stop with an outcome,
 * caught in run or play, and a failure the runtime reports is held in failure_ until the next step
 * or the end.
 */
#include "shell/headless/scenario.h"

#include "shell/runtime/virtual_clock.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iostream>
#include <ostream>
#include <sstream>

namespace zepo::headless {

namespace {

// Splits a step into words; "quoted texts" stay whole, spaces included, and
// keep their quotes so that a value knows it was a text.
std::vector<std::string> words(const std::string& line, bool& ok) {
    std::vector<std::string> out;
    ok = true;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
        } else if (line[i] == '#') {
            // A # at the start of a word ends the line as a comment; inside a bare word or a text
            // it is kept, so a#b stays one word.
            break;
        } else if (line[i] == '"') {
            // The opening quote is kept on the word so that quoted can later tell a text from a
            // bare value.
            std::string w = "\"";
            ++i;
            while (i < line.size() && line[i] != '"') {
                if (line[i] == '\\' && i + 1 < line.size()) ++i;
                w += line[i++];
            }
            // No closing quote: ok is false and the words so far are returned; steps reports this
            // as malformed, while check_advances just skips the line.
            if (i >= line.size()) {
                ok = false;
                return out;
            }
            ++i;
            out.push_back(w + "\"");
        } else {
            std::string w;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') w += line[i++];
            out.push_back(w);
        }
    }
    return out;
}

// The size test keeps a lone quote mark from counting; an empty text arrives as two quote marks
// and counts as quoted.
bool quoted(const std::string& w) { return w.size() >= 2 && w.front() == '"' && w.back() == '"'; }

// Accepts decimal or 0x hex with one optional leading minus, e.g. "-0x1F" gives -31; "+5", "--5",
// "0x", trailing junk and values past long long's range give nullopt. v is never negative before
// the minus is applied, so negating it stays in range.
std::optional<long long> number(const std::string& w) {
    long long v = 0;
    int base = 10;
    std::string_view s = w;
    bool neg = false;
    if (s.starts_with('-')) {
        neg = true;
        s.remove_prefix(1);
    }
    if (s.starts_with("0x") || s.starts_with("0X")) {
        base = 16;
        s.remove_prefix(2);
    }
    // One sign at most: from_chars would take a second one.
    if (s.empty() || s.front() == '-' || s.front() == '+') return std::nullopt;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return neg ? -v : v;
}

// Eight uppercase hex digits, e.g. 255 gives "0x000000FF"; colours that are read and hex values
// that are expected both pass through here, so their spellings match.
std::string hex(Color c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", unsigned(c));
    return buf;
}

// Spelled as scenario files write booleans, because values are compared as text.
const char* yes(bool b) { return b ? "True" : "False"; }

// One advance moves the clock by a day at most: more is no play a person
// could make, and a repeating timer delivers every tick on the way.
constexpr Millis kLongestAdvance = 86'400'000;

// What an advance step asks for, or why it cannot be reached.
std::optional<Millis> advance_length(const std::string& w, std::string& why) {
    // Hex is allowed, so "0x10" asks for 16 ms; 86400000 passes and 86400001 is refused.
    const auto ms = number(w);
    if (!ms || *ms < 0) {
        why = "advance takes a number of milliseconds";
        return std::nullopt;
    }
    if (*ms > kLongestAdvance) {
        why = "advance " + w + " is more than a day (" + std::to_string(kLongestAdvance) + " ms) in one step";
        return std::nullopt;
    }
    return *ms;
}

}  // namespace

// The runtime is given this scenario as its host, so now, message_box and failure come back here.
Scenario::Scenario(std::span<const SceneType* const> catalog, std::string_view start)
    : rt_(catalog, start, *this) {}

Outcome Scenario::run(std::string_view file_name, std::string_view text, std::ostream& err) {
    file_ = std::string(file_name);
    err_ = &err;
    lines_.clear();
    source_ = nullptr;
    std::istringstream in{std::string(text)};
    // getline drops the newline; a carriage return from CRLF text stays and is skipped as a space
    // by words.
    for (std::string l; std::getline(in, l);) lines_.push_back(l);
    // check_advances throws Stop at the first bad advance, before the runtime has started.
    try {
        check_advances();
    } catch (const Stop& s) {
        return s.outcome;
    }
    return play(err);
}

// Steps from a source do not exist yet, so no advance check runs up front; each advance is still
// checked as it comes.
Outcome Scenario::run(std::string_view name, StepSource& source, std::ostream& err) {
    file_ = std::string(name);
    err_ = &err;
    lines_.clear();
    source_ = &source;
    return play(err);
}

// The source is asked only once every stored line has been used; what it gives is stored so that
// failed can print the step's text.
std::optional<std::string> Scenario::next_line() {
    if (next_ == lines_.size() && source_) {
        auto l = source_->next_step();
        if (!l) return std::nullopt;
        lines_.push_back(std::move(*l));
    }
    if (next_ == lines_.size()) return std::nullopt;
    // line_ is 1-based: after the first call next_ is 1 and line_ is 1.
    line_ = int(++next_);
    return lines_[next_ - 1];
}

// start may already open a message box and so run steps in a nested loop; Stop and EndOfFile
// thrown there unwind through the runtime's frames to here.
Outcome Scenario::play(std::ostream& err) {
    try {
        rt_.start();
        steps(false);
        // A failure reported after the last step, or with no steps at all, is caught here.
        if (failure_) {
            err << file_ << ": the run time failed: " << *failure_ << '\n';
            return Outcome::Failed;
        }
        return Outcome::Passed;
    } catch (const Stop& s) {
        return s.outcome;
    } catch (const EndOfFile&) {
        // The scenario ended with a message box open: nothing more to check.
        if (!failure_) return Outcome::Passed;
        err << file_ << ": the run time failed: " << *failure_ << '\n';
        return Outcome::Failed;
    }
}

// Every advance is checked before the program starts, so that a step that
// cannot be reached is refused before anything has run. The clock moves
// only by advances, so their sum bounds every time the file can reach.
void Scenario::check_advances() {
    // Lines that do not split, are not advances or have the wrong word count are skipped here;
    // step reports them when they are reached.
    Millis total = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        bool ok = true;
        const auto t = words(lines_[i], ok);
        if (!ok || t.empty() || t[0] != "advance" || t.size() != 2) continue;
        // Setting line_ lets malformed name the offending line; it goes back to 0 once all
        // advances pass.
        line_ = int(i + 1);
        std::string why;
        const auto ms = advance_length(t[1], why);
        // malformed never returns, so *ms below is read only when a length was found.
        if (!ms) malformed(why);
        if (__builtin_add_overflow(total, *ms, &total)) malformed("the advances add up past the clock's range");
    }
    line_ = 0;
}

// Serves both the top level and each open message box; inside_box says which.
void Scenario::steps(bool inside_box) {
    while (const auto l = next_line()) {
        bool ok = true;
        const auto t = words(*l, ok);
        if (!ok) malformed("unterminated text");
        if (t.empty()) continue;
        // A pending failure is reported against the next non-empty line, before that step runs.
        if (failure_) {
            *err_ << file_ << ':' << line_ << ": the run time failed: " << *failure_ << '\n';
            throw Stop{Outcome::Failed};
        }
        bool box_closed = false;
        step(t, inside_box, box_closed);
        // "ok" ends this nested loop, returning into the runtime's message_box call.
        if (box_closed) return;
    }
    // The lines ran out while a box was open; play catches this and passes unless a failure was
    // reported.
    if (inside_box) throw EndOfFile{};
}

// Text and title are not kept here; expect box reads them from rt_.box().
void Scenario::message_box(std::string_view, std::string_view) {
    // A real nested loop: the following steps run inside the box until "ok".
    steps(true);
}

// A later report replaces an earlier one.
void Scenario::failure(std::string_view report) { failure_ = std::string(report); }

void Scenario::advance_to(Millis target) {
    // The target is fixed when the step starts; steps inside a box that a
    // tick opens count toward it.
    advance_virtual_clock(rt_, now_, target);
}

// A name missing from the catalog makes the scenario malformed; a known scene with no live
// instance is a failed expectation.
Scene& Scenario::scene(const std::string& name) {
    if (!rt_.type(name)) malformed("no scene \"" + name + "\" in the game");
    Scene* s = rt_.find(name);
    if (!s) failed("scene " + name + " to exist", "absent", nullptr);
    return *s;
}

// Splits at the first dot, so "A.B.C" means scene A and control "B.C"; the control name is checked
// against the scene's design before the scene must exist.
std::pair<Scene*, int> Scenario::control(const std::string& dotted) {
    const auto dot = dotted.find('.');
    if (dot == std::string::npos) malformed("expected SCENE.CONTROL, got \"" + dotted + "\"");
    const std::string sname = dotted.substr(0, dot), cname = dotted.substr(dot + 1);
    const SceneType* t = rt_.type(sname);
    if (!t) malformed("no scene \"" + sname + "\" in the game");
    const auto& names = t->design->control_names;
    if (std::find(names.begin(), names.end(), cname) == names.end())
        malformed("scene " + sname + " has no control \"" + cname + "\"");
    Scene& s = scene(sname);
    return {&s, s.find_control(cname)};
}

// Malformed maps to exit status 2 in scenario_main.
void Scenario::malformed(const std::string& why) {
    *err_ << file_ << ':' << line_ << ": " << why << '\n';
    throw Stop{Outcome::Malformed};
}

// The report gives the clock time and the step's text, plus a dump of the scene when one is given.
void Scenario::failed(const std::string& expected, const std::string& actual, const Scene* show) {
    *err_ << file_ << ':' << line_ << ": expected " << expected << ", got " << actual << "\n  at "
          << now_ << " ms: " << lines_[std::size_t(line_ - 1)] << '\n';
    if (show) *err_ << rt_.dump(*show);
    throw Stop{Outcome::Failed};
}

// need counts the verb itself, so need(2) means one argument.
void Scenario::step(const std::vector<std::string>& t, bool inside_box, bool& box_closed) {
    const std::string& verb = t[0];
    const auto need = [&](std::size_t n) {
        if (t.size() != n) malformed("\"" + verb + "\" takes " + std::to_string(n - 1) + " argument(s)");
    };
    const auto point = [&](Scene*& s, Twips& x, Twips& y) {
        if (t.size() == 2) {
            auto [sc, id] = control(t[1]);
            const Rect r = sc->placement_of(id);
            s = sc;
            // Aims at the control's centre with integer halves, e.g. left 100 and width 51 give x
            // 125.
            x = r.left + r.width / 2;
            y = r.top + r.height / 2;
        } else if (t.size() == 4) {
            s = &scene(t[1]);
            auto px = number(t[2]), py = number(t[3]);
            if (!px || !py) malformed("bad position");
            x = Twips(*px);
            y = Twips(*py);
        } else {
            malformed("\"" + verb + "\" takes SCENE.CONTROL or SCENE X Y");
        }
    };

    if (verb == "advance") {
        need(2);
        std::string why;
        const auto ms = advance_length(t[1], why);
        if (!ms) malformed(why);
        Millis target;
        // A source's steps skip check_advances, so the sum is checked again here against the
        // current time.
        if (__builtin_add_overflow(now_, *ms, &target)) malformed("advance " + t[1] + " goes past the clock's range");
        advance_to(target);
    } else if (verb == "show") {
        need(2);
        if (!rt_.type(t[1])) malformed("no scene \"" + t[1] + "\" in the game");
        rt_.show_scene(t[1]);
    } else if (verb == "click") {
        // A click is a press and a release at the same point on the same scene.
        Scene* s;
        Twips x, y;
        point(s, x, y);
        rt_.mouse_down(*s, x, y);
        rt_.mouse_up(*s, x, y);
    } else if (verb == "move") {
        Scene* s;
        Twips x, y;
        point(s, x, y);
        rt_.mouse_move(*s, x, y);
    } else if (verb == "key") {
        need(3);
        Scene& s = scene(t[1]);
        // Only these four keys exist in scenarios.
        Key k;
        if (t[2] == "Tab") k = Key::Tab;
        else if (t[2] == "Shift+Tab") k = Key::ShiftTab;
        else if (t[2] == "Enter") k = Key::Enter;
        else if (t[2] == "Space") k = Key::Space;
        else malformed("unknown key \"" + t[2] + "\"");
        rt_.key(s, k);
    } else if (verb == "close") {
        need(2);
        rt_.close_request(scene(t[1]));
    } else if (verb == "ok") {
        need(1);
        // Outside a box there is no nested loop for "ok" to end.
        if (!inside_box) malformed("\"ok\" with no message box open");
        box_closed = true;
    } else if (verb == "expect") {
        expect(t);
    } else {
        malformed("unknown step \"" + verb + "\"");
    }
}

void Scenario::expect(const std::vector<std::string>& t) {
    if (t.size() < 2) malformed("\"expect\" needs something to check");
    const std::string& what = t[1];
    const auto need = [&](std::size_t n) {
        // t[0] is "expect" and t[1] the thing checked, so the count of values is n minus 2.
        if (t.size() != n) malformed("this expectation takes " + std::to_string(n - 2) + " value(s)");
    };

    if (what == "box") {
        need(4);
        if (!quoted(t[2]) || !quoted(t[3])) malformed("expect box \"TEXT\" \"TITLE\"");
        const auto& b = rt_.box();
        // Both texts keep the quotes from words and got is rebuilt with quotes, so the two compare
        // directly.
        const std::string want = t[2] + " " + t[3];
        if (!b) failed("box " + want, "no box", nullptr);
        const std::string got = "\"" + b->first + "\" \"" + b->second + "\"";
        if (got != want) failed("box " + want, "box " + got, nullptr);
    } else if (what == "no") {
        if (t.size() != 3 || t[2] != "box") malformed("expect no box");
        if (const auto& b = rt_.box()) failed("no box", "box \"" + b->first + "\" \"" + b->second + "\"", nullptr);
    } else if (what == "ended" || what == "running") {
        need(2);
        if (rt_.ended() != (what == "ended"))
            failed(what, rt_.ended() ? "ended" : "running", nullptr);
    } else if (what == "time") {
        need(3);
        auto ms = number(t[2]);
        if (!ms) malformed("expect time MS");
        if (*ms != now_) failed("time " + t[2], std::to_string(now_), nullptr);
    } else if (what == "beeps") {
        need(3);
        auto n = number(t[2]);
        if (!n) malformed("expect beeps N");
        if (*n != rt_.beeps()) failed(t[2] + " beeps", std::to_string(rt_.beeps()), nullptr);
    } else if (what == "active") {
        need(3);
        // Called only for its checks: an unknown scene is malformed and an absent one fails.
        scene(t[2]);
        Scene* a = rt_.active();
        if (!a || a->name() != t[2]) failed("active " + t[2], a ? std::string(a->name()) : "none", nullptr);
    } else if (what == "focus") {
        Scene* s;
        int want;
        // "expect focus Main none" means no control of Main has focus, shown as -1.
        if (t.size() == 4 && t[3] == "none") {
            s = &scene(t[2]);
            want = -1;
        } else {
            need(3);
            std::tie(s, want) = control(t[2]);
        }
        if (s->focus() != want)
            failed("focus " + t[2], s->focus() >= 0 ? std::string(s->control_name(s->focus())) : "none", s);
    } else if (what == "picture") {
        need(4);
        auto [s, id] = control(t[2]);
        const Picture* got = s->control(id).picture;
        const Picture* want;
        // "design" compares with the picture the design gives; otherwise with another control's
        // current picture, e.g. "expect picture A.X B.Y".
        if (t[3] == "design") {
            want = s->control(id).design->picture;
        } else {
            auto [s2, id2] = control(t[3]);
            want = s2->control(id2).picture;
        }
        const auto name = [](const Picture* p) { return std::string(p ? p->id : "none"); };
        // Pictures compare by pointer; ids serve only the message.
        if (got != want) failed("picture " + name(want), name(got), s);
    } else if (t.size() == 3 && (t[2] == "exists" || t[2] == "absent")) {
        if (!rt_.type(what)) malformed("no scene \"" + what + "\" in the game");
        const bool exists = rt_.find(what) != nullptr;
        if (exists != (t[2] == "exists")) failed(what + " " + t[2], exists ? "exists" : "absent", nullptr);
    } else {
        // SCENE.PROPERTY or SCENE.CONTROL.PROPERTY, then a value.
        need(3);
        const std::string& value = t[2];
        // The last dot splits off the property: "Main.Start.Caption" gives target "Main.Start"; a
        // target with no dot is a scene.
        const auto last = what.rfind('.');
        if (last == std::string::npos) malformed("unknown expectation \"" + what + "\"");
        const std::string prop = what.substr(last + 1), target = what.substr(0, last);
        std::string got;
        const Scene* show = nullptr;
        if (target.find('.') == std::string::npos) {
            Scene& s = scene(target);
            show = &s;
            if (prop == "Visible") got = yes(s.visible());
            else if (prop == "MousePointer") got = std::to_string(s.pointer());
            else malformed("unknown scene property \"" + prop + "\"");
        } else {
            auto [s, id] = control(target);
            show = s;
            const ControlState& c = s->control(id);
            if (prop == "Visible") got = yes(c.visible);
            else if (prop == "Enabled") got = yes(c.enabled);
            else if (prop == "Caption") got = "\"" + c.caption + "\"";
            else if (prop == "Left") got = std::to_string(c.rect.left);
            else if (prop == "Top") got = std::to_string(c.rect.top);
            else if (prop == "X1") got = std::to_string(c.x1);
            else if (prop == "Y1") got = std::to_string(c.y1);
            else if (prop == "X2") got = std::to_string(c.x2);
            else if (prop == "Y2") got = std::to_string(c.y2);
            else if (prop == "ForeColor") got = hex(c.fore_color.value_or(kDefaultTextColor));
            else if (prop == "BackColor") got = hex(c.design->back_color.value_or(kDefaultBackColor));
            else if (prop == "Interval") got = std::to_string(c.design->interval);
            else if (prop == "Action") got = std::to_string(c.action);
            else malformed("unknown control property \"" + prop + "\"");
        }
        // Numbers are rewritten to the form got uses, so "007" becomes "7" and "0xff" becomes
        // "0x000000FF"; a hex value thus matches only the properties printed by hex.
        std::string want = value;
        if (!quoted(value)) {
            if (auto n = number(value)) {
                want = (value.starts_with("0x") || value.starts_with("0X")) ? hex(Color(*n)) : std::to_string(*n);
            } else if (value != "True" && value != "False") {
                malformed("a value is True, False, a number or a \"text\"");
            }
        }
        if (got != want) failed(what + " " + want, got, show);
    }
}

// Each file gets a fresh Scenario, and the exit status is the worst outcome of all files.
int scenario_main(int argc, char** argv, std::span<const SceneType* const> catalog, std::string_view start) {
    // argc can be 0, in which case no program name is available to print.
    const char* self = argc ? argv[0] : "zepo-scenario";
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::cout << "usage: " << self << " FILE...\n"
                     "Plays each scenario file against the whole game on a virtual clock (a file\n"
                     "named like an option: ./-h). Exit status: 0 all passed, 1 an expectation\n"
                     "failed, 2 a malformed scenario or a file that cannot be read.\n";
        return 0;
    }
    if (argc < 2) {
        std::cerr << "usage: " << self << " FILE...\n";
        return 2;
    }
    int worst = 0, passed = 0, failed = 0;
    for (int i = 1; i < argc; ++i) {
        // An unreadable file counts as failed with status 2, and the remaining files still run.
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::cerr << argv[i] << ": cannot be read\n";
            worst = std::max(worst, 2);
            ++failed;
            continue;
        }
        std::ostringstream text;
        text << in.rdbuf();
        Scenario scenario(catalog, start);
        const int outcome = int(scenario.run(argv[i], text.str(), std::cerr));
        worst = std::max(worst, outcome);
        (outcome == 0 ? passed : failed)++;
    }
    std::cout << passed << " passed, " << failed << " failed\n";
    return worst;
}

}  // namespace zepo::headless
