// The script driver: one command a line in, one JSON line out. Backs the headless demo,
// scripted play, QA and the integration tests. One command table holds the built-in and the game's
// commands; docs/automation.md shows it (a test keeps the two equal).
#pragma once

#include <glm/vec2.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

namespace app {

// What the driver needs from the running game.
class AutomationHost {
public:
    virtual ~AutomationHost() = default;
    // One frame at the run mode's clock; `inject` runs after the frame's input reset and
    // before the game sees input (that is where injected events go).
    virtual void RunFrame(const std::function<void()>& inject) = 0;
    virtual float frameSeconds() const = 0;
    virtual bool Screenshot(const std::string& path, std::string& error) = 0;
    // Where a tap on the object lands: a widget's centre or a 3D object's projected point.
    virtual std::optional<glm::vec2> ScreenPointOf(engine::GameObject* obj) = 0;
    // Fires the button's bound operation as a tap would; false with a reason when refused.
    virtual bool PressButton(engine::GameObject* obj, std::string& error) = 0;
    virtual glm::vec2 screenSize() const = 0;
    // A stop was asked for (a signal): long commands end after the current frame.
    virtual bool Interrupted() const { return false; }
};

// Splits a command line at blanks; double quotes group (\" and \\ escape inside them).
bool SplitArgs(std::string_view line, std::vector<std::string>& out, std::string& error);

// Finds an object by name, "Parent/Child" path or "@Type" (first object with that component),
// active objects first, then inactive ones.
engine::GameObject* ResolveObject(std::string_view name);

class ScriptDriver {
public:
    explicit ScriptDriver(AutomationHost& host) : host_(host) {
        BuildTable();
        AddGameCommands();
    }

    // Runs one command; returns its JSON answer (empty for blank lines and comments).
    std::string Execute(std::string_view line);

    bool quitRequested() const { return quit_; }
    // 0 unless an expectation failed (then 1).
    int exitCode() const { return exitCode_; }

    // The command table (built-in and game commands) as the Markdown table of docs/automation.md.
    std::string CommandTableMarkdown();

private:
    using Args = std::vector<std::string>;
    // Answers "usage: <the entry's usage line>", with `detail` after it when given.
    using UsageFn = std::function<std::string(std::string_view detail)>;
    // One command: its name, usage line, what it does, the fields of its answer, and the handler
    // (given the words of the line and a function answering the usage line).
    struct CommandEntry {
        std::string name;
        std::string usage;
        std::string does;
        std::string payload;
        std::function<std::string(const Args&, const UsageFn&)> run;
    };
    void BuildTable();
    bool AddGameCommands();  // true when it added any
    const CommandEntry* FindEntry(std::string_view name);
    std::string Run(const std::vector<std::string>& a);
    // Runs up to n frames (fewer when the run is stopped); returns how many ran.
    int Frames(int n, const std::function<void(int)>& injectAt = {});
    std::optional<std::string> Query(const std::vector<std::string>& a, size_t& used, std::string& error,
                                     bool& missing);

    AutomationHost& host_;
    std::vector<CommandEntry> table_;
    bool quit_ = false;
    int exitCode_ = 0;
};

}  // namespace app
