#pragma once

// Between Qt's AT-SPI adaptor and the accessibility bus: the program's own check of every call
// that assistive technology makes of its objects, before Qt's adaptor sees it. Qt's adaptor
// trusts its callers: it reads arguments a call may lack, replaces text over ranges it never
// checks, asks for the rectangle of every offset of a range however long, and cannot encode
// some of its replies. With the check, every call is answered at once, or refused.

#include <QtGui/qtguiglobal.h>

#if QT_CONFIG(accessibility_atspi_bridge)

/// Stands the check in front of Qt's adaptor as soon as Qt puts the adaptor on the bus, and at
/// once if it is there already. Only the first call does anything.
void GuardAtSpiBridge();

#else

inline void GuardAtSpiBridge() {}

#endif
