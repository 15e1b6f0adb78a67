#pragma once

/// Adds the faces the Windows build carries in its resources, Liberation Sans regular and bold,
/// to Qt's font database for this process; warns of a face it cannot load. Every program that
/// links this library on Windows runs it by itself as its application object is made.
void AddCarriedFaces();
