#pragma once

#ifdef _WIN32
/// Adds the faces the Windows build carries in its resources, Liberation Sans regular and bold,
/// to Qt's font database for this process; warns of a face it cannot load. Call once the
/// application object exists and before any window chooses its fonts: main does, and so do the
/// window's suites and its suite on Windows' own platform, which test the window as the program
/// shows it.
void AddCarriedFaces();
#else
// Elsewhere the system's own faces serve.
inline void AddCarriedFaces() {}
#endif
