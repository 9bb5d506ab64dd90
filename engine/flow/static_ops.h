// Static game operations callable by name ("GamePrefsKey.AddGameCoins"): the automation
// driver's `call` command reaches the game's plain static classes through this table.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/value.h"

namespace engine::StaticOps {

// Receives the call's arguments as written (strings); returns the operation's result. A
// function that cannot use its arguments sets `error` and returns nothing.
using Fn = std::function<Value(const std::vector<std::string>& args, std::string& error)>;

void Register(std::string qualifiedName, Fn fn);
const Fn* Find(std::string_view qualifiedName);
std::vector<std::string> Names();

// Typed registration helpers for the common shapes.
void Register(std::string name, std::function<Value()> fn);
void RegisterInt(std::string name, std::function<Value(int)> fn);
void RegisterFloat(std::string name, std::function<Value(float)> fn);
void RegisterString(std::string name, std::function<Value(const std::string&)> fn);

// Extra automation commands that the game adds ("prefs"): the function returns the answer's
// payload as a JSON object text (merged into {"ok":true,...}), or sets `error`.
using CommandFn = std::function<std::string(const std::vector<std::string>& args, std::string& error)>;
// `usage` is the command's usage line ("prefs"), `does` one line on what it does; both appear
// in the automation command table and its docs.
void RegisterCommand(std::string name, CommandFn fn, std::string usage = {}, std::string does = {});
const CommandFn* FindCommand(std::string_view name);
struct CommandDoc {
    std::string usage;
    std::string does;
};
const CommandDoc* FindCommandDoc(std::string_view name);
std::vector<std::string> CommandNames();

}  // namespace engine::StaticOps
