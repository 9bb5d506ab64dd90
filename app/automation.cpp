/*
 * Turns lines of text into frames, injected input and reads or writes of game state, with a JSON
 * answer for each command. Execute splits a line into arguments, Run finds the table entry for the
 * first one, and that entry's function does the work and answers through Ok or Fail. Commands that
 * take game time go through Frames, which has the host run frames one by one with a callback that
 * injects input. A failed expect or a quit sets quit_, after which Frames runs nothing more. Game
 * commands join the same table when a lookup misses or the Markdown is built.
 */
#include "app/automation.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "engine/flow/static_ops.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/store/prefs.h"
#include "engine/time/application.h"

namespace app {
using engine::GameObject;
using engine::Value;
using json = nlohmann::ordered_json;

namespace {
// The limit also keeps the frame count of wait within an int: at 1/60 s a frame, 604800 s is about
// 36 million frames.
constexpr float kMaxWaitSeconds = 7 * 24 * 3600;  // a week of game time in one command
constexpr int kMaxFrames = 100'000'000;

// The answer is one line of JSON with "ok" first, since ordered_json keeps insertion order. Fields
// are assigned by key, so an "ok" inside extra replaces the true set here. The replace handler
// swaps invalid UTF-8 in names or texts for a substitute character, where the default handler
// would throw.
std::string Ok(json extra = json::object()) {
    json j = {{"ok", true}};
    for (auto& [k, v] : extra.items()) j[k] = v;
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}
std::string Fail(const std::string& error) {
    json j = {{"ok", false}, {"error", error}};
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}
// Exceptions are turned off for this parse, so text that is not JSON gives a discarded value
// instead of a throw.
json ValueJson(const Value& v) { return json::parse(v.ToJson(), nullptr, false); }

// Walks from the object up to its root and puts each parent's name in front, so a button Ok in
// Panel under Canvas gives "Canvas/Panel/Ok".
std::string PathOf(GameObject* g) {
    std::string path = g->name;
    for (engine::Transform* t = g->transform().parent(); t; t = t->parent())
        path = t->gameObject()->name + "/" + path;
    return path;
}

// Empty when the text does not read as a number. Callers must test the result before using it, and
// most of them answer with the usage line in that case.
std::optional<float> Number(const std::string& s) { return Value(s).AsFloat(); }

// Component.field on an object: the component by type name, the field by its registered name.
engine::Component* FindComponent(GameObject* g, std::string_view type) {
    return g ? g->GetComponentByTypeName(type) : nullptr;
}

// Cuts at the first dot, so "A.b.c" gives type "A" and field "b.c". A missing dot, ".x" and "A."
// are refused, and both outputs are then left as they were.
bool SplitField(const std::string& spec, std::string& type, std::string& field) {
    size_t dot = spec.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == spec.size()) return false;
    type = spec.substr(0, dot);
    field = spec.substr(dot + 1);
    return true;
}

// The first component that registers a field named "text" decides the result, in component order.
// An empty optional means no component has such a field, which is different from a label whose
// text is empty.
std::optional<std::string> TextOf(GameObject* g) {
    for (auto& c : g->components())
        if (const engine::FieldInfo* f = c->Type().FindField("text")) return f->get(*c).AsString();
    return std::nullopt;
}

// False has two meanings here: the comparison failed, or the operator is unknown. Only the second
// sets error, so the caller must look at error before it trusts the result.
bool Compare(const std::string& actual, const std::string& op, const std::string& expected,
             std::string& error) {
    // Tested before the number check, so it searches the raw text even when both sides are
    // numbers: "120" contains "2".
    if (op == "contains") return actual.find(expected) != std::string::npos;
    auto a = Number(actual), e = Number(expected);
    // Both sides must read as numbers for a numeric comparison; otherwise both are compared as
    // text. This matters for order: 10 > 9 holds as numbers, while "10" sorts before "9" as text.
    bool numeric = a && e;
    // Generic because it is called with two floats or with two strings. An empty result stands for
    // an operator that matched none of the cases.
    auto cmp = [&](auto x, auto y) -> std::optional<bool> {
        if (op == "==") return x == y;
        if (op == "!=") return x != y;
        if (op == "<") return x < y;
        if (op == "<=") return x <= y;
        if (op == ">") return x > y;
        if (op == ">=") return x >= y;
        return std::nullopt;
    };
    std::optional<bool> r = numeric ? cmp(*a, *e) : cmp(actual, expected);
    if (!r) {
        error = "unknown operator '" + op + "' (==, !=, <, <=, >, >=, contains)";
        return false;
    }
    return *r;
}
}  // namespace

// Separators are space, tab and carriage return, so a line with a Windows ending leaves no stray
// character on its last argument. A quote has meaning only at the start of an argument: ab"c d"
// splits into ab"c and d". When this returns false, out still holds the arguments read before the
// open quote.
bool SplitArgs(std::string_view line, std::vector<std::string>& out, std::string& error) {
    out.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size()) break;
        std::string arg;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\'))
                    arg += line[i++];
                else if (c == '"') {
                    closed = true;
                    break;
                } else
                    arg += c;
            }
            // Reached when the line ran out before a closing quote.
            if (!closed) {
                error = "unclosed double quote";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') arg += line[i++];
        }
        // Pushed even when empty, so a pair of quotes with nothing between them counts as an
        // argument. The next round may start right here: "a"b gives the two arguments a and b.
        out.push_back(std::move(arg));
    }
    return true;
}

// Accepts an object name or "@Type", which picks an object by the type name of one of its
// components. Both forms prefer active objects and fall back to inactive ones. The result is null
// when nothing matches, so callers must check it.
GameObject* ResolveObject(std::string_view name) {
    if (name.empty()) return nullptr;
    if (name.front() == '@') {
        std::string_view type = name.substr(1);
        struct Ctx {
            std::string_view type;
            GameObject* found = nullptr;
        };
        // The first pass visits active objects only. The second, which takes in inactive ones as
        // well, runs only if the first found nothing, so an inactive match cannot hide an active
        // one.
        for (bool includeInactive : {false, true}) {
            Ctx ctx{type};
            // The callback captures nothing, so the wanted type goes in and the found object comes
            // out through the void pointer to ctx.
            engine::detail::VisitAllObjects(
                includeInactive,
                [](GameObject* o, void* p) {
                    auto* c = static_cast<Ctx*>(p);
                    if (o->GetComponentByTypeName(c->type)) {
                        c->found = o;
                        return false;
                    }
                    return true;
                },
                &ctx);
            if (ctx.found) return ctx.found;
        }
        return nullptr;
    }
    if (GameObject* g = GameObject::Find(name)) return g;
    return GameObject::FindIncludingInactive(name);
}

// Returns the number of frames really run, which is less than n when the run is ending. The three
// stop conditions are checked before each frame, so once quit_ is set the answer is 0. injectAt
// gets the frame's index from 0, which lets a command press in one frame and release in a later
// one.
int ScriptDriver::Frames(int n, const std::function<void(int)>& injectAt) {
    int i = 0;
    for (; i < n && !quit_ && !host_.Interrupted() && !engine::Application::isQuitting; ++i) {
        // The callback refers to i and injectAt by reference, so it may only be called while
        // RunFrame is running, not stored for later.
        host_.RunFrame([&] {
            if (injectAt) injectAt(i);
        });
    }
    return i;
}

// Blank lines and lines whose first argument starts with "#" give an empty string, not JSON, so a
// caller can tell that there is nothing to report. Standard exceptions thrown by a command become
// an error answer, so one failing command does not end the script.
std::string ScriptDriver::Execute(std::string_view line) {
    std::vector<std::string> a;
    std::string error;
    if (!SplitArgs(line, a, error)) return Fail(error);
    if (a.empty() || a[0].starts_with("#")) return {};
    try {
        return Run(a);
    } catch (const std::exception& e) {
        return Fail(std::string("command failed: ") + e.what());
    }
}

// Reads a query starting at a[i] and, on success, leaves i on the argument after it, where expect
// looks for the operator. On failure the result is empty and error is set. missing is true only
// when the query was well formed but its object, text or field is not there; expect fails the run
// for that, while a malformed query just gets an error answer.
std::optional<std::string> ScriptDriver::Query(const std::vector<std::string>& a, size_t& i,
                                               std::string& error, bool& missing) {
    if (i >= a.size()) {
        error = "expect needs a query (scene, kv KEY, get NAME Component.field, text NAME, active NAME)";
        return std::nullopt;
    }
    const std::string& q = a[i++];
    // Called after i has moved past the query word, so n counts the arguments from a[i] on. It
    // consumes nothing.
    auto need = [&](size_t n) {
        if (i + n > a.size()) {
            error = "query '" + q + "' needs " + std::to_string(n) + " more argument(s)";
            return false;
        }
        return true;
    };
    if (q == "scene") return engine::SceneManager::GetActiveScene().name();
    if (q == "kv") {
        if (!need(1)) return std::nullopt;
        const std::string& key = a[i++];
        auto& store = engine::SavedPrefs::Store();
        // The type is looked up first so that the matching getter is used, and each kind is turned
        // into text for Compare. A key that is not set does not count as missing: it goes on to
        // the comparison like a stored value.
        switch (store.TypeOf(key)) {
            case engine::KvType::Int:
                return std::to_string(store.GetInt(key, 0));
            case engine::KvType::Float:
                return Value(store.GetFloat(key, 0)).ToJson();
            case engine::KvType::String:
                return store.GetString(key, "");
            case engine::KvType::None:
                return std::string();
        }
        return std::string();
    }
    if (q == "text" || q == "active") {
        if (!need(1)) return std::nullopt;
        GameObject* g = ResolveObject(a[i++]);
        // An object that does not exist answers "false" here instead of setting missing, so expect
        // active NAME == false passes both for a hidden object and for one that is gone.
        if (q == "active") return std::string(g && g->activeInHierarchy() ? "true" : "false");
        if (!g) {
            error = "no object " + a[i - 1];
            missing = true;
            return std::nullopt;
        }
        auto t = TextOf(g);
        if (!t) {
            error = a[i - 1] + " has no text";
            missing = true;
            return std::nullopt;
        }
        return *t;
    }
    // i stays on NAME until both arguments have been checked, so the messages can quote a[i] and
    // a[i + 1].
    if (q == "get") {
        if (!need(2)) return std::nullopt;
        GameObject* g = ResolveObject(a[i]);
        std::string type, field;
        if (!g) {
            error = "no object " + a[i];
            missing = true;
            return std::nullopt;
        }
        // A badly written field spec leaves missing false, so a typing error does not fail the run
        // as an absent field would.
        if (!SplitField(a[i + 1], type, field)) {
            error = "expected Component.field, got " + a[i + 1];
            return std::nullopt;
        }
        i += 2;
        engine::Component* c = FindComponent(g, type);
        // An absent component and an absent field both end up as a null f and share one message.
        const engine::FieldInfo* f = c ? c->Type().FindField(field) : nullptr;
        if (!f) {
            error = "no field " + type + "." + field + " on " + g->name;
            missing = true;
            return std::nullopt;
        }
        return f->get(*c).AsString();
    }
    error = "unknown query '" + q + "'";
    return std::nullopt;
}

// Fills table_ with the built-in commands. Each function gets the whole argument list with the
// command name at a[0], so argc leaves the name out and a[1] is the first real argument. Most
// entries capture this, so the driver must stay at the same address for as long as its table is
// used.
void ScriptDriver::BuildTable() {
    // usage() answers the entry's own usage line, so each command's usage is written once.
    auto add = [this](const char* name, const char* usageLine, const char* does, const char* payload,
                      std::function<std::string(const Args&, const UsageFn&)> run) {
        table_.push_back({name, usageLine, does, payload, std::move(run)});
    };
    add("wait", "wait SECONDS", "runs frames until SECONDS have passed (0 to 604800)", "`frames`",
        [this](const Args& a, const UsageFn& usage) -> std::string {
            [[maybe_unused]] const std::string& cmd = a[0];
            [[maybe_unused]] const size_t argc = a.size() - 1;
            auto s = argc == 1 ? Number(a[1]) : std::nullopt;
            // isfinite turns away NaN, which would pass both range tests because comparisons with
            // NaN are false.
            if (!s || !std::isfinite(*s) || *s < 0 || *s > kMaxWaitSeconds) return usage({});
            // Rounds up so that at least the asked time passes: 0.25 s at 0.1 s a frame is 2.5, so
            // 3 frames. The small subtraction absorbs float noise: a quotient of 60.000004 would
            // otherwise become 61 frames instead of 60. For 0 seconds the result is 0 frames.
            int n = int(std::ceil(*s / host_.frameSeconds() - 1e-4));
            return Ok({{"frames", Frames(n)}});
        });
    add("frames", "frames N", "runs N frames (0 to 100000000)", "`frames`",
        [this](const Args& a, const UsageFn& usage) -> std::string {
            [[maybe_unused]] const std::string& cmd = a[0];
            [[maybe_unused]] const size_t argc = a.size() - 1;
            auto n = argc == 1 ? Value(a[1]).AsInt() : std::nullopt;
            if (!n || *n < 0 || *n > kMaxFrames) return usage({});
            return Ok({{"frames", Frames(*n)}});
        });
    add("scene", "scene", "the active scene", "`scene`",
        [this](const Args& a, const UsageFn&) -> std::string {
            [[maybe_unused]] const std::string& cmd = a[0];
            [[maybe_unused]] const size_t argc = a.size() - 1;
            return Ok({{"scene", engine::SceneManager::GetActiveScene().name()}});
        });
    add("load", "load NAME", "loads a scene (one frame)", "`scene`",
        [this](const Args& a, const UsageFn& usage) -> std::string {
            [[maybe_unused]] const std::string& cmd = a[0];
            [[maybe_unused]] const size_t argc = a.size() - 1;
            if (argc != 1) return usage({});
            if (!engine::SceneManager::Exists(a[1])) return Fail("no scene named " + a[1]);
            engine::SceneManager::LoadScene(a[1]);
            // The frame runs before the answer is built, so the scene reported is the one active
            // after that frame, not an echo of the argument.
            Frames(1);
            return Ok({{"scene", engine::SceneManager::GetActiveScene().name()}});
        });
    add("tap", "tap X Y | tap NAME",
        "presses and releases the left button / first touch at a point, or at the object's screen point: a "
        "widget's centre, a 3D object's projection (two frames)",
        "`x`, `y`", [this](const Args& a, const UsageFn& usage) -> std::string {
            [[maybe_unused]] const std::string& cmd = a[0];
            [[maybe_unused]] const size_t argc = a.size() - 1;
            glm::vec2 p;
            // Two arguments must both be numbers. A single argument is taken as an object name
            // even if it looks like a number, and a name with spaces needs quotes or it counts as
            // several arguments.
            if (argc == 2 && Number(a[1]) && Number(a[2])) {
                p = {*Number(a[1]), *Number(a[2])};
            } else if (argc == 1) {
                GameObject* g = ResolveObject(a[1]);
                if (!g) return Fail("no object " + a[1]);
                if (!g->activeInHierarchy()) return Fail(a[1] + " is not active");
                auto sp = host_.ScreenPointOf(g);
                if (!sp) return Fail(a[1] + " has no point on screen");
                p = *sp;
            } else {
                return usage({});
            }
            // Frame 0 presses and frame 1 releases, so the game sees the two changes in separate
            // frames. The position is injected in both, which keeps the release on the point that
            // was pressed.
            Frames(2, [&](int f) {
                engine::Input::InjectMousePosition(p.x, p.y);
                engine::Input::InjectMouseButton(0, f == 0);
            });
            return Ok({{"x", p.x}, {"y", p.y}});
        });
    add("press", "press NAME",
        "fires a button's bound operation as a tap would; refused when hidden or not interactable", "",
        [this](const Args& a, const UsageFn& usage) -> std::string {
            [[maybe_unused]] const std::string& cmd = a[0];
            [[maybe_unused]] const size_t argc = a.size() - 1;
            if (argc != 1) return usage({});
            GameObject* g = ResolveObject(a[1]);
            if (!g) return Fail("no object " + a[1]);
            std::string error;
            if (!host_.PressButton(g, error)) return Fail(error);
            // Runs one frame after the operation has fired, so the next command sees the game as
            // that frame left it.
            Frames(1);
            return Ok();
        });
    add("touch", "touch down|move|up|cancel ID X Y", "one finger event, one frame", "",
        [this](const Args& a, const UsageFn& usage) -> std::string {
            [[maybe_unused]] const std::string& cmd = a[0];
            [[maybe_unused]] const size_t argc = a.size() - 1;
            static const std::pair<const char*, engine::TouchPhase> phases[] = {
                {"down", engine::TouchPhase::Began},
                {"move", engine::TouchPhase::Moved},
                {"up", engine::TouchPhase::Ended},
                {"cancel", engine::TouchPhase::Canceled}};
            // Must come before the reads of a[2] to a[4], which would otherwise run past the end
            // of the list.
            if (argc != 4) return usage({});
            auto id = Value(a[2]).AsInt();
            auto x = Number(a[3]), y = Number(a[4]);
            const engine::TouchPhase* phase = nullptr;
            for (auto& [n, ph] : phases)
                if (a[1] == n) phase = &ph;
            if (!phase || !id || !x || !y) return usage({});
            // One event takes one frame, so a swipe is written as a touch down, some touch move
            // lines and a touch up, with the same ID on each.
            Frames(1, [&](int) { engine::Input::InjectTouch(*id, *phase, *x, *y); });
            return Ok();
        });
    add("drag", "drag X1 Y1 X2 Y2 SECONDS", "press, move over SECONDS, release", "`frames`",
        [this](const Args& a, const UsageFn& usage) -> std::string {
            [[maybe_unused]] const std::string& cmd = a[0];
            [[maybe_unused]] const size_t argc = a.size() - 1;
            if (argc != 5) return usage({});
            auto x1 = Number(a[1]), y1 = Number(a[2]), x2 = Number(a[3]), y2 = Number(a[4]), s = Number(a[5]);
            if (!x1 || !y1 || !x2 || !y2 || !s || *s < 0) return usage({});
            // At least one move, because the position is worked out by dividing by this count; a
            // drag of 0 seconds then takes 3 frames.
            int moves = std::max(1, int(std::ceil(*s / host_.frameSeconds())));
            // Frame 0 presses at the start point, frames 1 to moves travel, and the last frame
            // releases. With 0.25 s at 0.1 s a frame, moves is 3 and there are 5 frames with t at
            // 0, 1/3, 2/3, 1 and 1.
            Frames(moves + 2, [&](int f) {
                // Capped at 1 because the release frame has f = moves + 1; without the cap the
                // pointer would overshoot the end point just as the button goes up.
                float t = std::min(1.0f, float(f) / float(moves));
                float x = *x1 + (*x2 - *x1) * t, y = *y1 + (*y2 - *y1) * t;
                engine::Input::InjectMousePosition(x, y);
                if (f == 0) engine::Input::InjectMouseButton(0, true);
                if (f == moves + 1) engine::Input::InjectMouseButton(0, false);
            });
            return Ok({{"frames", moves + 2}});
        });
    add("wheel", "wheel X Y NOTCHES",
        "the pointer moves to (X, Y) and the mouse wheel turns (one frame); positive notches turn it away "
        "from the player (the map zooms in)",
        "", [this](const Args& a, const UsageFn& usage) -> std::string {
            if (a.size() != 4) return usage({});
            auto x = Number(a[1]), y = Number(a[2]), n = Number(a[3]);
            if (!x || !y || !n || !std::isfinite(*n)) return usage({});
            // Position and scroll go into the same frame, so the wheel turns with the pointer
            // already at the given point.
            Frames(1, [&](int) {
                engine::Input::InjectMousePosition(*x, *y);
                engine::Input::InjectScroll(0, *n);
            });
            return Ok();
        });
    add("key", "key NAME down|up|tap", "a key by name (`escape`, `space`, `return`, `up`, `a`, ...)", "",
        [this](const Args& a, const UsageFn& usage) -> std::string {
            [[maybe_unused]] const std::string& cmd = a[0];
            [[maybe_unused]] const size_t argc = a.size() - 1;
            if (argc != 2 || (a[2] != "down" && a[2] != "up" && a[2] != "tap")) return usage({});
            // Checked before any frame runs, so an unknown name is answered as an error and costs
            // no game time.
            if (engine::KeyCodeFromName(a[1]) == engine::KeyCode::None) return Fail("unknown key " + a[1]);
            if (a[2] == "tap") {
                Frames(2, [&](int f) { engine::Input::InjectKey(a[1], f == 0); });
            } else {
                bool down = a[2] == "down";
                // down and up each inject one state in one frame, so holding a key is written as
                // key down, then wait, then key up.
                Frames(1, [&](int) { engine::Input::InjectKey(a[1], down); });
            }
            return Ok();
        });
    add("kv", "kv get KEY | kv set KEY int|float|string VALUE | kv del KEY",
        "reads (with its type: `int`, `float`, `string`, `none`), writes or deletes a stored value",
        "`key`, `value`, `type`", [this](const Args& a, const UsageFn& usage) -> std::string {
            [[maybe_unused]] const std::string& cmd = a[0];
            [[maybe_unused]] const size_t argc = a.size() - 1;
            auto& store = engine::SavedPrefs::Store();
            if (argc == 2 && a[1] == "get") {
                const std::string& key = a[2];
                // Filled by stored type, so an int or float is a JSON number and a string is
                // quoted. An unset key answers null with type "none", and the command still
                // succeeds.
                json v;
                switch (store.TypeOf(key)) {
                    case engine::KvType::Int:
                        v = store.GetInt(key, 0);
                        break;
                    case engine::KvType::Float:
                        v = store.GetFloat(key, 0);
                        break;
                    case engine::KvType::String:
                        v = store.GetString(key, "");
                        break;
                    case engine::KvType::None:
                        v = nullptr;
                        break;
                }
                return Ok({{"key", key}, {"value", v}, {"type", engine::KvTypeName(store.TypeOf(key))}});
            }
            // VALUE is exactly one argument, so a string with spaces must be quoted. The text is
            // converted before the store is touched, so a value that does not fit the type leaves
            // the old one in place.
            if (argc == 4 && a[1] == "set") {
                const std::string &key = a[2], &type = a[3], &val = a[4];
                bool ok = false;
                if (type == "int") {
                    auto i = Value(val).AsInt();
                    if (!i) return Fail("not a whole number: " + val);
                    ok = store.SetInt(key, *i);
                } else if (type == "float") {
                    auto f = Number(val);
                    if (!f) return Fail("not a number: " + val);
                    ok = store.SetFloat(key, *f);
                } else if (type == "string") {
                    ok = store.SetString(key, val);
                } else {
                    return usage({});
                }
                return ok ? Ok() : Fail("the store did not keep the write (see log)");
            }
            if (argc == 2 && a[1] == "del")
                return store.DeleteKey(a[2]) ? Ok() : Fail("delete failed (see log)");
            return usage({});
        });
    add("find", "find NAME",
        "active flags, world position, screen point, tag, layer, components, label text, inspected fields",
        "`object`", [this](const Args& a, const UsageFn& usage) -> std::string {
            [[maybe_unused]] const std::string& cmd = a[0];
            [[maybe_unused]] const size_t argc = a.size() - 1;
            if (argc != 1) return usage({});
            GameObject* g = ResolveObject(a[1]);
            if (!g) return Fail("no object " + a[1]);
            glm::vec3 p = g->transform().position();
            json obj = {{"name", g->name},
                        {"path", PathOf(g)},
                        {"activeSelf", g->activeSelf()},
                        {"active", g->activeInHierarchy()},
                        {"position", {p.x, p.y, p.z}},
                        {"tag", g->tag},
                        {"layer", g->layer}};
            // A null screen entry means the host has no screen point for the object, the case in
            // which tap NAME refuses it.
            if (auto sp = host_.ScreenPointOf(g))
                obj["screen"] = {sp->x, sp->y};
            else
                obj["screen"] = nullptr;
            json comps = json::array(), fields = json::object();
            for (auto& c : g->components()) {
                comps.push_back(c->Type().name());
                json f = json::object();
                for (auto& [name, info] : c->Type().fields()) f[name] = ValueJson(info.get(*c));
                // Keyed by type name, so with two components of the same type the later one's
                // fields replace the earlier one's, while the components list names both.
                // Components without registered fields are left out.
                if (!f.empty()) fields[c->Type().name()] = f;
            }
            obj["components"] = comps;
            obj["fields"] = fields;
            if (auto t = TextOf(g)) obj["text"] = *t;
            return Ok({{"object", obj}});
        });
    add("get", "get NAME Component.field", "an inspected field", "`result`",
        [this](const Args& a, const UsageFn& usage) -> std::string {
            [[maybe_unused]] const std::string& cmd = a[0];
            [[maybe_unused]] const size_t argc = a.size() - 1;
            if ((cmd == "get" && argc != 2) || (cmd == "set" && argc != 3)) return usage({});
            GameObject* g = ResolveObject(a[1]);
            if (!g) return Fail("no object " + a[1]);
            std::string type, field;
            if (!SplitField(a[2], type, field)) return Fail("expected Component.field, got " + a[2]);
            engine::Component* c = FindComponent(g, type);
            if (!c) return Fail(g->name + " has no component " + type);
            const engine::FieldInfo* f = c->Type().FindField(field);
            if (!f) return Fail(type + " exposes no field " + field);
            if (cmd == "get") return Ok({{"result", ValueJson(f->get(*c))}});
            if (!f->set) return Fail(type + "." + field + " is read-only");
            if (!f->set(*c, Value(a[3])))
                return Fail("value does not fit " + type + "." + field + ": " + a[3]);
            return Ok({{"result", ValueJson(f->get(*c))}});
        });
    add("set", "set NAME Component.field VALUE", "writes an inspected field (where writable)", "`result`",
        [this](const Args& a, const UsageFn& usage) -> std::string {
            [[maybe_unused]] const std::string& cmd = a[0];
            [[maybe_unused]] const size_t argc = a.size() - 1;
            // Checked first because a[2] and a[3] are read further down. VALUE is a single
            // argument, so text with spaces needs quotes.
            if ((cmd == "get" && argc != 2) || (cmd == "set" && argc != 3)) return usage({});
            GameObject* g = ResolveObject(a[1]);
            if (!g) return Fail("no object " + a[1]);
            std::string type, field;
            if (!SplitField(a[2], type, field)) return Fail("expected Component.field, got " + a[2]);
            engine::Component* c = FindComponent(g, type);
            if (!c) return Fail(g->name + " has no component " + type);
            const engine::FieldInfo* f = c->Type().FindField(field);
            if (!f) return Fail(type + " exposes no field " + field);
            if (cmd == "get") return Ok({{"result", ValueJson(f->get(*c))}});
            // A field without a setter can be read but not written. This is tested before the call
            // because calling an empty setter would be an error of its own.
            if (!f->set) return Fail(type + "." + field + " is read-only");
            if (!f->set(*c, Value(a[3])))
                return Fail("value does not fit " + type + "." + field + ": " + a[3]);
            // The field is read again after the write, so the answer shows what the component now
            // holds, even where its setter adjusts the value.
            return Ok({{"result", ValueJson(f->get(*c))}});
        });
    add("send", "send NAME OPERATION [ARG]", "calls a named operation on the object's components",
        "`received`", [this](const Args& a, const UsageFn& usage) -> std::string {
            [[maybe_unused]] const std::string& cmd = a[0];
            [[maybe_unused]] const size_t argc = a.size() - 1;
            if (argc != 2 && argc != 3) return usage({});
            GameObject* g = ResolveObject(a[1]);
            if (!g) return Fail("no object " + a[1]);
            // Without ARG an empty Value is passed. An operation that nobody received still
            // answers ok:true, with received false, so a script that cares has to look at that
            // field.
            bool received = g->SendMessage(a[2], argc == 3 ? Value(a[3]) : Value());
            return Ok({{"received", received}});
        });
    add("call", "call Class.Operation [ARG ...]", "a static game operation registered for automation",
        "`result`", [this](const Args& a, const UsageFn& usage) -> std::string {
            [[maybe_unused]] const std::string& cmd = a[0];
            [[maybe_unused]] const size_t argc = a.size() - 1;
            if (argc < 1) return usage({});
            const engine::StaticOps::Fn* fn = engine::StaticOps::Find(a[1]);
            if (!fn) return Fail("no operation " + a[1]);
            // Skips the command and the operation name. The argc check above guarantees at least
            // two entries, so begin() + 2 is valid and gives an empty list when there are no
            // arguments.
            std::vector<std::string> args(a.begin() + 2, a.end());
            std::string error;
            Value r = (*fn)(args, error);
            // An operation reports failure through error, so r is used only when error stayed
            // empty.
            if (!error.empty()) return Fail(a[1] + ": " + error);
            return Ok({{"result", ValueJson(r)}});
        });
    add("log", "log [N]", "the newest N log lines (default 20)", "`lines`",
        [this](const Args& a, const UsageFn& usage) -> std::string {
            [[maybe_unused]] const std::string& cmd = a[0];
            [[maybe_unused]] const size_t argc = a.size() - 1;
            auto n = argc == 1 ? Value(a[1]).AsInt() : std::optional<int>(20);
            // Negative counts are refused because the cast to size_t below would turn -1 into a
            // huge number.
            if (!n || *n < 0) return usage({});
            json lines = json::array();
            for (auto& l : engine::Log::Recent(size_t(*n)))
                lines.push_back({{"level", engine::Log::LevelName(l.level)}, {"text", l.text}});
            return Ok({{"lines", lines}});
        });
    add("screenshot", "screenshot FILE", "writes a PNG of the current frame (window or offscreen only)",
        "`file`", [this](const Args& a, const UsageFn& usage) -> std::string {
            [[maybe_unused]] const std::string& cmd = a[0];
            [[maybe_unused]] const size_t argc = a.size() - 1;
            if (argc != 1) return usage({});
            std::string error;
            if (!host_.Screenshot(a[1], error)) return Fail(error);
            return Ok({{"file", a[1]}});
        });
    add("expect", "expect QUERY OP VALUE",
        "checks a value; a failed comparison (or a query on something missing) ends the run with exit 1, bad "
        "arguments only answer `ok:false`",
        "`actual`", [this](const Args& a, const UsageFn& usage) -> std::string {
            [[maybe_unused]] const std::string& cmd = a[0];
            [[maybe_unused]] const size_t argc = a.size() - 1;
            // Starts after the word expect. Query moves i past its own arguments, whose number
            // depends on the query, so the operator is at a[i] afterwards.
            size_t i = 1;
            std::string error;
            bool missing = false;
            auto actual = Query(a, i, error, missing);
            if (!actual) {
                // A malformed query only answers an error; one about something that is not there
                // (no object, no field, no text) is a failed expectation.
                if (!missing) return usage(error);
                exitCode_ = 1;
                quit_ = true;
                return Fail(error);
            }
            if (i + 2 > a.size()) return usage({});
            const std::string& op = a[i];
            std::string expected = a[i + 1];
            // Joins the remaining words with single spaces, so expect text Title == Game Over
            // compares with "Game Over" without quotes. Runs of several spaces survive only inside
            // quotes.
            for (size_t k = i + 2; k < a.size(); ++k) expected += " " + a[k];
            bool pass = Compare(*actual, op, expected, error);
            // Has to come before the test of pass: an unknown operator also gives false, but it
            // should answer with the usage line and not end the run.
            if (!error.empty()) return usage(error);
            if (!pass) {
                exitCode_ = 1;
                quit_ = true;
                json j = {{"ok", false},
                          {"error", "expectation failed"},
                          {"actual", *actual},
                          {"expected", expected}};
                return j.dump(-1, ' ', false, json::error_handler_t::replace);
            }
            return Ok({{"actual", *actual}});
        });
    add("quit", "quit", "ends the run", "", [this](const Args& a, const UsageFn&) -> std::string {
        [[maybe_unused]] const std::string& cmd = a[0];
        [[maybe_unused]] const size_t argc = a.size() - 1;
        // Leaves exitCode_ alone, so quitting does not change the result of the run.
        quit_ = true;
        return Ok();
    });
}

// The usage callback holds a pointer into table_, as does the call itself, so table_ must not
// change while a command runs. It may grow during the lookup, before the pointer is handed out.
std::string ScriptDriver::Run(const std::vector<std::string>& a) {
    const CommandEntry* entry = FindEntry(a[0]);
    if (!entry) return Fail("unknown command '" + a[0] + "'");
    return entry->run(a, [entry](std::string_view detail) {
        return Fail("usage: " + entry->usage + (detail.empty() ? "" : " (" + std::string(detail) + ")"));
    });
}

// Searches the table, and on a miss adds the game's commands and searches once more. The second
// pass is skipped when nothing was added, since the result would be the same.
const ScriptDriver::CommandEntry* ScriptDriver::FindEntry(std::string_view name) {
    for (int pass = 0; pass < 2; ++pass) {
        for (const CommandEntry& e : table_)
            if (e.name == name) return &e;
        // Game commands registered after this driver was made join the table on first use.
        if (pass == 0 && !AddGameCommands()) break;
    }
    return nullptr;
}

// Adds the registered commands whose names are not in the table yet and tells whether there were
// any. Calling it again adds no duplicates, and a name the table already holds keeps its present
// entry, so a game command cannot replace a built-in one.
bool ScriptDriver::AddGameCommands() {
    bool added = false;
    for (const std::string& name : engine::StaticOps::CommandNames()) {
        bool known = false;
        for (const CommandEntry& e : table_) known = known || e.name == name;
        if (known) continue;
        // The documentation is optional: without it, or with an empty usage, the bare name serves
        // as the usage line.
        const engine::StaticOps::CommandDoc* doc = engine::StaticOps::FindCommandDoc(name);
        table_.push_back({name, doc && !doc->usage.empty() ? doc->usage : name, doc ? doc->does : "", "",
                          [name](const Args& a, const UsageFn&) -> std::string {
                              // Looked up by name at each call instead of keeping the pointer from
                              // registration, so a command that is no longer registered gives an
                              // error answer.
                              const engine::StaticOps::CommandFn* fn = engine::StaticOps::FindCommand(name);
                              if (!fn) return Fail("unknown command '" + name + "'");
                              std::string error;
                              std::string payload = (*fn)(Args(a.begin() + 1, a.end()), error);
                              if (!error.empty()) return Fail(name + ": " + error);
                              // Parsed without exceptions, and anything but an object is refused
                              // because Ok merges the payload key by key: {"gold":5} becomes
                              // {"ok":true,"gold":5}.
                              json j = json::parse(payload, nullptr, false);
                              if (j.is_discarded() || !j.is_object())
                                  return Fail(name + ": the game answered no JSON object");
                              return Ok(j);
                          }});
        added = true;
    }
    return added;
}

// Adds the game's commands first, so the document lists them next to the built-in ones even if no
// script has used them yet.
std::string ScriptDriver::CommandTableMarkdown() {
    AddGameCommands();
    // A bare | would end the table cell, so "tap X Y | tap NAME" is written with \| instead. The
    // payload column does not go through this, so payload texts must not contain a |.
    auto cell = [](const std::string& text) {
        std::string out;
        for (char c : text) {
            if (c == '|')
                out += "\\|";
            else
                out += c;
        }
        return out;
    };
    std::string md = "| command | does | answer payload |\n|---|---|---|\n";
    for (const CommandEntry& e : table_)
        md += "| `" + cell(e.usage) + "` | " + cell(e.does) + " | " + e.payload + " |\n";
    return md;
}

}  // namespace app
