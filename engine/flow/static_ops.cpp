#include "engine/flow/static_ops.h"

#include <map>

namespace engine::StaticOps {
namespace {
std::map<std::string, Fn, std::less<>>& Table() {
    static std::map<std::string, Fn, std::less<>> table;
    return table;
}
bool Arity(const std::vector<std::string>& args, size_t n, std::string& error) {
    if (args.size() == n) return true;
    error = "expects " + std::to_string(n) + " argument" + (n == 1 ? "" : "s") + ", got " +
            std::to_string(args.size());
    return false;
}
}  // namespace

std::map<std::string, CommandFn, std::less<>>& Commands() {
    static std::map<std::string, CommandFn, std::less<>> commands;
    return commands;
}

std::map<std::string, CommandDoc, std::less<>>& CommandDocs() {
    static std::map<std::string, CommandDoc, std::less<>> docs;
    return docs;
}

void RegisterCommand(std::string name, CommandFn fn, std::string usage, std::string does) {
    CommandDocs()[name] = {std::move(usage), std::move(does)};
    Commands()[std::move(name)] = std::move(fn);
}

const CommandDoc* FindCommandDoc(std::string_view name) {
    auto it = CommandDocs().find(name);
    return it == CommandDocs().end() ? nullptr : &it->second;
}

std::vector<std::string> CommandNames() {
    std::vector<std::string> out;
    for (auto& [n, f] : Commands()) out.push_back(n);
    return out;
}

const CommandFn* FindCommand(std::string_view name) {
    auto it = Commands().find(name);
    return it == Commands().end() ? nullptr : &it->second;
}

void Register(std::string qualifiedName, Fn fn) { Table()[std::move(qualifiedName)] = std::move(fn); }

const Fn* Find(std::string_view qualifiedName) {
    auto it = Table().find(qualifiedName);
    return it == Table().end() ? nullptr : &it->second;
}

std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (auto& [n, f] : Table()) out.push_back(n);
    return out;
}

void Register(std::string name, std::function<Value()> fn) {
    Register(std::move(name), Fn([fn](const std::vector<std::string>& a, std::string& e) -> Value {
                 if (!Arity(a, 0, e)) return {};
                 return fn();
             }));
}

void RegisterInt(std::string name, std::function<Value(int)> fn) {
    Register(std::move(name), Fn([fn](const std::vector<std::string>& a, std::string& e) -> Value {
                 if (!Arity(a, 1, e)) return {};
                 auto v = Value(a[0]).AsInt();
                 if (!v) {
                     e = "not a whole number: " + a[0];
                     return {};
                 }
                 return fn(*v);
             }));
}

void RegisterFloat(std::string name, std::function<Value(float)> fn) {
    Register(std::move(name), Fn([fn](const std::vector<std::string>& a, std::string& e) -> Value {
                 if (!Arity(a, 1, e)) return {};
                 auto v = Value(a[0]).AsFloat();
                 if (!v) {
                     e = "not a number: " + a[0];
                     return {};
                 }
                 return fn(*v);
             }));
}

void RegisterString(std::string name, std::function<Value(const std::string&)> fn) {
    Register(std::move(name), Fn([fn](const std::vector<std::string>& a, std::string& e) -> Value {
                 if (!Arity(a, 1, e)) return {};
                 return fn(a[0]);
             }));
}

}  // namespace engine::StaticOps
