#pragma once
// How the console's repaints reach an X server, chosen at its start. Called before the application
// object is made; other platforms than X11 ignore it.
//
// With the shared-memory extension, Qt's X11 backing store asks the server for a round trip
// before it paints again over a region it has just sent. Level bars repaint the same small
// strips fifty times a second, so every pass of the window would wait for the server and wake
// its event thread as well. Sending those strips through the socket costs less than the round
// trips; a whole window (a page change) is a few megabytes on a local socket.
void PreferRepaintsWithoutXSharedMemory();
