#pragma once
// Whether the program runs where nobody can see or answer a window (the offscreen or minimal
// platform): there, messages that would wait for a click go to the standard error instead.

bool RunsHeadless();
