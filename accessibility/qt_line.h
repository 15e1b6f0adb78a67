#pragma once

// What the accessibility layer does differently on the two lines of Qt it is built with, each
// in a file of its own that CMake chooses: accessibility_qt64.cpp before Qt 6.8,
// accessibility_qt68.cpp from Qt 6.8 on. What each Qt and Orca release does, and so why each
// difference is there: docs/ACCESSIBILITY.md, "By release". The functions of accessibility.h
// that differ between the lines are defined there too.

class QAccessibleEvent;
class QAccessibleInterface;
class QObject;
class QString;

/// The line's own interface for the object that Qt's factory asks about under the key (its
/// class's name), or none where Qt's own serves.
[[nodiscard]] QAccessibleInterface* LineInterface(const QString& key, QObject* object);

/// What the line stands beside Qt's accessibility once the factory is installed.
void InstallLine();

/// Whether Qt sends the program's announcements itself; where it does not, the window's
/// notice speaks them. For the tests, which expect one or the other.
extern const bool kQtAnnounces;

/// Whether a change of a box's description goes to screen readers with its text; where it
/// would not, none is sent. For the tests.
extern const bool kQtSendsDescriptions;

/// The message of an announcement that Qt sends to screen readers, as Announce sends it; empty
/// for any other event, and for every event where Qt has no announcements. For the tests.
[[nodiscard]] QString AnnouncementIn(const QAccessibleEvent& event);
