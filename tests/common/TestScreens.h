#pragma once
// The screens the test programs see on the offscreen platform (tests/common/screens.json, which
// the tests' main hands to it): the primary screen "large", 1920x1080, and right of it "small",
// whose free area of 1024x560 is the least a program's window must serve.
class QScreen;

namespace testscreens {

// The offscreen platform's setting that gives those screens.
const char* Platform();
// The screen of that name; null (with a test failure that says how to run) when the program runs
// on other screens.
QScreen* Named(const char* name);
inline QScreen* Large() {
  return Named("large");
}
inline QScreen* Small() {
  return Named("small");
}

}  // namespace testscreens
