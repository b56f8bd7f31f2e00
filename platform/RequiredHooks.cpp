/*
 * Stops the program at the first unset hook, naming owner and hook.
 */
#include "platform/RequiredHooks.h"

#include <QtGlobal>

void RequireHooks(const char* owner, std::initializer_list<THookState> hooks) {
  for (const THookState& hook : hooks)
    if (!hook.Set) qFatal("%s: the hook %s is not set", owner, hook.Name);
}
