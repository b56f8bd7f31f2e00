#pragma once
// The hooks a class calls without asking whether they are set: its owner must set every one. One
// left unset is a programming error, found where the class starts its work: the program stops at
// once, in every build, with a line that names the class and the hook, before anything is asked,
// sent or changed (and not with a bare std::bad_function_call from somewhere inside the work).
#include <initializer_list>

struct THookState {
  const char* Name;
  bool Set;
};

// Stops the program when a hook of `owner` (a class name) in `hooks` is not set.
void RequireHooks(const char* owner, std::initializer_list<THookState> hooks);
