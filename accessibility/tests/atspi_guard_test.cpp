#include <QAccessible>
#include <QClipboard>
#include <QDBusError>
#include <QDBusVariant>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <limits>
#include <memory>
#include <variant>

#include "accessibility.h"
#include "atspi_guard.h"

namespace {

constexpr auto kRoot = "/org/a11y/atspi/accessible/root";
constexpr int kHigh = std::numeric_limits<int>::max();

QString Atspi(const char* interface) { return QStringLiteral("org.a11y.atspi.") + interface; }

QString Properties() { return QStringLiteral("org.freedesktop.DBus.Properties"); }

QVariant Variant(const QVariant& value) { return QVariant::fromValue(QDBusVariant(value)); }

// A reply's values as text: numbers and texts as they are, a variant in angle brackets, a list
// of bounded ranges as "[start-end 'text']".
QString Written(const QVariant& value) {
    if (value.userType() == qMetaTypeId<QDBusVariant>())
        return '<' + Written(value.value<QDBusVariant>().variant()) + '>';
    if (value.userType() == qMetaTypeId<QList<BoundedRange>>()) {
        QStringList ranges;
        for (const BoundedRange& range : value.value<QList<BoundedRange>>())
            ranges << QStringLiteral("%1-%2 '%3'").arg(range.start).arg(range.end).arg(range.content);
        return '[' + ranges.join(", ") + ']';
    }
    return value.toString();
}

// A verdict as text: "pass", "reply" and the values, or "refuse", the error's name and the message.
QString Written(const AtSpiVerdict& verdict) {
    if (std::holds_alternative<PassToAdaptor>(verdict)) return QStringLiteral("pass");
    if (const auto* reply = std::get_if<AtSpiReply>(&verdict)) {
        QStringList values{"reply"};
        for (const QVariant& value : reply->values) values << Written(value);
        return values.join(' ');
    }
    const auto& refusal = std::get<AtSpiRefusal>(verdict);
    return QStringLiteral("refuse %1: %2").arg(QDBusError::errorString(refusal.error), refusal.message);
}

}  // namespace

// The guard's decision for each call, a row a case: the object, the interface, member,
// signature and arguments, what the guard answers (passed on to Qt's adaptor, a reply, or a
// refusal with its error), and what the box and the clipboard hold afterwards; the
// application's id kept for the application alone; bounded ranges and range extents against
// the characters' own extents; the places of a window off the screen's top, a panel in it and
// a box in the panel, in each coordinate type.
class AtSpiGuardTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void checks_data();
    void checks() { Decides(); }
    void edits_data();
    void edits() { Decides(); }
    void placesOfText_data();
    void placesOfText() { Decides(); }
    void applicationIdIsKept();
    void rangesFollowTheCharacters_data();
    void rangesFollowTheCharacters();
    void placesOfObjects_data();
    void placesOfObjects();
    void charactersAtOffsets_data();
    void charactersAtOffsets();

private:
    // The columns of the calls' tables: the object called, the call, what the check does with it,
    // and what the box and the clipboard then hold.
    static void AddColumns();
    // Asks the check about the call of the current row, and compares.
    void Decides();

    // The path of an object of the fixture ("box", "read-only box", "button", "root"); any other
    // name is taken as a path itself.
    QString PathOf(const QString& object) const;

    std::unique_ptr<QWidget> window_;
    QLineEdit* box_ = nullptr;
};

void AtSpiGuardTest::init() {
    InstallAccessibility();
    window_ = std::make_unique<QWidget>();
    window_->resize(300, 100);
    box_ = new QLineEdit("3.000", window_.get());
    box_->setObjectName("box");
    box_->setGeometry(10, 10, 120, 24);
    auto* read_only = new QLineEdit("1.000", window_.get());
    read_only->setObjectName("read-only box");
    read_only->setGeometry(10, 40, 120, 24);
    read_only->setReadOnly(true);
    auto* button = new QPushButton("Calculate", window_.get());
    button->setObjectName("button");
    button->setGeometry(150, 10, 100, 24);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QGuiApplication::clipboard()->setText("7");
}

void AtSpiGuardTest::cleanup() { window_.reset(); }

QString AtSpiGuardTest::PathOf(const QString& object) const {
    if (object == u"root") return kRoot;
    auto* widget = window_->findChild<QWidget*>(object);
    if (widget == nullptr) return object;
    const QAccessible::Id id = QAccessible::uniqueId(QAccessible::queryAccessibleInterface(widget));
    return QStringLiteral("/org/a11y/atspi/accessible/%1").arg(id);
}

void AtSpiGuardTest::AddColumns() {
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("interface");
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("signature");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QString>("box_text");   // the box's text after the call
    QTest::addColumn<QString>("clipboard");  // the clipboard's text after the call, "7" before
}

void AtSpiGuardTest::checks_data() {
    // clang-format off
    AddColumns();
    // Which calls are checked at all, and where they are going.
    QTest::newRow("another interface is not checked")
        << "/nowhere" << "org.freedesktop.DBus.Introspectable" << "Introspect" << "" << QVariantList{}
        << "pass" << "3.000" << "7";
    QTest::newRow("a path outside the adaptor's")
        << "/nowhere" << Atspi("Accessible") << "GetRole" << "" << QVariantList{}
        << "refuse org.freedesktop.DBus.Error.UnknownObject: No object has this path." << "3.000" << "7";
    QTest::newRow("an id that no object has")
        << "/org/a11y/atspi/accessible/1" << Atspi("Accessible") << "GetRole" << "" << QVariantList{}
        << "refuse org.freedesktop.DBus.Error.UnknownObject: No object has this path." << "3.000" << "7";
    QTest::newRow("an id that is no number")
        << "/org/a11y/atspi/accessible/box" << Atspi("Accessible") << "GetRole" << "" << QVariantList{}
        << "refuse org.freedesktop.DBus.Error.UnknownObject: No object has this path." << "3.000" << "7";
    QTest::newRow("the properties of an object that is not there")
        << "/org/a11y/atspi/accessible/1" << Properties() << "Get" << "ss"
        << QVariantList{Atspi("Accessible"), "Name"}
        << "refuse org.freedesktop.DBus.Error.UnknownObject: No object has this path." << "3.000" << "7";

    // Methods and their arguments.
    QTest::newRow("a method that Qt answers") << "box" << Atspi("Accessible") << "GetRole" << "" << QVariantList{}
                                              << "pass" << "3.000" << "7";
    QTest::newRow("a method of the application") << "root" << Atspi("Application") << "GetLocale" << "u"
                                                 << QVariantList{0u} << "pass" << "3.000" << "7";
    QTest::newRow("a made-up method")
        << "box" << Atspi("Accessible") << "Explode" << "" << QVariantList{}
        << "refuse org.freedesktop.DBus.Error.UnknownMethod: No such method of org.a11y.atspi.Accessible."
        << "3.000" << "7";
    QTest::newRow("a made-up interface")
        << "box" << Atspi("Nothing") << "GetRole" << "" << QVariantList{}
        << "refuse org.freedesktop.DBus.Error.UnknownMethod: No such method of org.a11y.atspi.Nothing."
        << "3.000" << "7";
    QTest::newRow("properties' methods are not AT-SPI's")
        << "box" << Atspi("org.freedesktop.DBus.Properties") << "Get" << "ss"
        << QVariantList{Atspi("Accessible"), "Name"}
        << "refuse org.freedesktop.DBus.Error.UnknownMethod: No such method of "
           "org.a11y.atspi.org.freedesktop.DBus.Properties."
        << "3.000" << "7";
    QTest::newRow("an argument missing")
        << "box" << Atspi("Accessible") << "GetChildAtIndex" << "" << QVariantList{}
        << "refuse org.freedesktop.DBus.Error.InvalidArgs: org.a11y.atspi.Accessible.GetChildAtIndex takes (i)."
        << "3.000" << "7";
    QTest::newRow("an argument too many")
        << "box" << Atspi("Text") << "GetText" << "iii" << QVariantList{0, 1, 2}
        << "refuse org.freedesktop.DBus.Error.InvalidArgs: org.a11y.atspi.Text.GetText takes (ii)." << "3.000"
        << "7";
    QTest::newRow("an argument of another type")
        << "box" << Atspi("EditableText") << "DeleteText" << "iu" << QVariantList{0, 1u}
        << "refuse org.freedesktop.DBus.Error.InvalidArgs: org.a11y.atspi.EditableText.DeleteText takes (ii)."
        << "3.000" << "7";

    // Properties, one at a time.
    QTest::newRow("all properties at once")
        << "box" << Properties() << "GetAll" << "s" << QVariantList{Atspi("Accessible")}
        << "refuse org.freedesktop.DBus.Error.NotSupported: Ask for each property by itself." << "3.000" << "7";
    QTest::newRow("all properties without an interface")
        << "box" << Properties() << "GetAll" << "" << QVariantList{}
        << "refuse org.freedesktop.DBus.Error.InvalidArgs: No such call of properties." << "3.000" << "7";
    QTest::newRow("a property that Qt answers")
        << "box" << Properties() << "Get" << "ss" << QVariantList{Atspi("Accessible"), "Name"} << "pass" << "3.000"
        << "7";
    QTest::newRow("a property without its name")
        << "box" << Properties() << "Get" << "s" << QVariantList{Atspi("Accessible")}
        << "refuse org.freedesktop.DBus.Error.InvalidArgs: No such call of properties." << "3.000" << "7";
    QTest::newRow("a made-up call of properties")
        << "box" << Properties() << "Explode" << "" << QVariantList{}
        << "refuse org.freedesktop.DBus.Error.InvalidArgs: No such call of properties." << "3.000" << "7";
    QTest::newRow("a made-up property named like a method")
        << "box" << Properties() << "Get" << "ss" << QVariantList{Atspi("Accessible"), "GetRole"}
        << "refuse org.freedesktop.DBus.Error.UnknownProperty: No such property." << "3.000" << "7";
    QTest::newRow("a property of another interface")
        << "box" << Properties() << "Get" << "ss" << QVariantList{"org.example.Accessible", "Name"}
        << "refuse org.freedesktop.DBus.Error.UnknownProperty: No such property." << "3.000" << "7";
    QTest::newRow("setting a made-up property")
        << "box" << Properties() << "Set" << "ssv" << QVariantList{Atspi("Text"), "Contents", Variant("x")}
        << "refuse org.freedesktop.DBus.Error.UnknownProperty: No such property." << "3.000" << "7";
    QTest::newRow("setting a property that cannot be set")
        << "box" << Properties() << "Set" << "ssv" << QVariantList{Atspi("Accessible"), "Name", Variant("x")}
        << "refuse org.freedesktop.DBus.Error.PropertyReadOnly: The property cannot be set." << "3.000" << "7";
    QTest::newRow("setting a value, which Qt does")
        << "box" << Properties() << "Set" << "ssv" << QVariantList{Atspi("Value"), "CurrentValue", Variant(2.0)}
        << "pass" << "3.000" << "7";
    // clang-format on
}

void AtSpiGuardTest::edits_data() {
    // clang-format off
    // Edits, made here through the box.
    AddColumns();
    QTest::newRow("new contents") << "box" << Atspi("EditableText") << "SetTextContents" << "s"
                                  << QVariantList{"12"} << "reply true" << "12" << "7";
    QTest::newRow("new contents of a read-only box")
        << "read-only box" << Atspi("EditableText") << "SetTextContents" << "s" << QVariantList{"12"}
        << "reply false" << "3.000" << "7";
    QTest::newRow("new contents of a button")
        << "button" << Atspi("EditableText") << "SetTextContents" << "s" << QVariantList{"12"}
        << "refuse org.freedesktop.DBus.Error.UnknownInterface: This object has no editable text." << "3.000"
        << "7";
    QTest::newRow("insertion of the first characters") << "box" << Atspi("EditableText") << "InsertText" << "isi"
                                                       << QVariantList{1, "99x", 2} << "reply true" << "399.000"
                                                       << "7";
    QTest::newRow("insertion of a whole text past the end")
        << "box" << Atspi("EditableText") << "InsertText" << "isi" << QVariantList{kHigh, "5", -1} << "reply true"
        << "3.0005" << "7";
    QTest::newRow("insertion before the start") << "box" << Atspi("EditableText") << "InsertText" << "isi"
                                                << QVariantList{-4, "1", 1} << "reply true" << "13.000" << "7";
    QTest::newRow("insertion into a read-only box")
        << "read-only box" << Atspi("EditableText") << "InsertText" << "isi" << QVariantList{0, "1", 1}
        << "reply false" << "3.000" << "7";
    QTest::newRow("paste") << "box" << Atspi("EditableText") << "PasteText" << "i" << QVariantList{1}
                           << "reply true" << "37.000" << "7";
    QTest::newRow("paste into a read-only box") << "read-only box" << Atspi("EditableText") << "PasteText" << "i"
                                                << QVariantList{1} << "reply false" << "3.000" << "7";
    QTest::newRow("copy") << "box" << Atspi("EditableText") << "CopyText" << "ii" << QVariantList{2, 4}
                          << "reply true" << "3.000" << "00";
    QTest::newRow("copy from a read-only box") << "read-only box" << Atspi("EditableText") << "CopyText" << "ii"
                                               << QVariantList{0, -1} << "reply true" << "3.000" << "1.000";
    QTest::newRow("copy of a range backwards") << "box" << Atspi("EditableText") << "CopyText" << "ii"
                                               << QVariantList{4, 2} << "reply false" << "3.000" << "7";
    QTest::newRow("cut") << "box" << Atspi("EditableText") << "CutText" << "ii" << QVariantList{0, 2}
                         << "reply true" << "000" << "3.";
    QTest::newRow("cut from a read-only box") << "read-only box" << Atspi("EditableText") << "CutText" << "ii"
                                              << QVariantList{0, 2} << "reply false" << "3.000" << "7";
    QTest::newRow("delete to the end") << "box" << Atspi("EditableText") << "DeleteText" << "ii"
                                       << QVariantList{1, -1} << "reply true" << "3" << "7";
    QTest::newRow("delete past both ends") << "box" << Atspi("EditableText") << "DeleteText" << "ii"
                                           << QVariantList{-5, kHigh} << "reply true" << "" << "7";
    QTest::newRow("delete of a range backwards") << "box" << Atspi("EditableText") << "DeleteText" << "ii"
                                                 << QVariantList{3, 1} << "reply false" << "3.000" << "7";
    QTest::newRow("delete from a read-only box") << "read-only box" << Atspi("EditableText") << "DeleteText" << "ii"
                                                 << QVariantList{0, 1} << "reply false" << "3.000" << "7";
    // clang-format on
}

void AtSpiGuardTest::placesOfText_data() {
    // clang-format off
    // Where text is on the screen, answered here.
    AddColumns();
    QTest::newRow("text that Qt reads out") << "box" << Atspi("Text") << "GetText" << "ii" << QVariantList{0, 2}
                                            << "pass" << "3.000" << "7";
    QTest::newRow("the place of text in a button")
        << "button" << Atspi("Text") << "GetCharacterExtents" << "iu" << QVariantList{0, 0u}
        << "refuse org.freedesktop.DBus.Error.UnknownInterface: This object has no text." << "3.000" << "7";
    QTest::newRow("a character past the end") << "box" << Atspi("Text") << "GetCharacterExtents" << "iu"
                                              << QVariantList{5, 0u} << "reply -1 -1 0 0" << "3.000" << "7";
    QTest::newRow("a character in made-up coordinates")
        << "box" << Atspi("Text") << "GetCharacterExtents" << "iu" << QVariantList{0, 3u}
        << "refuse org.freedesktop.DBus.Error.InvalidArgs: No such coordinate type." << "3.000" << "7";
    QTest::newRow("an empty range") << "box" << Atspi("Text") << "GetRangeExtents" << "iiu"
                                    << QVariantList{2, 2, 1u} << "reply -1 -1 0 0" << "3.000" << "7";
    QTest::newRow("a range backwards") << "box" << Atspi("Text") << "GetRangeExtents" << "iiu"
                                       << QVariantList{kHigh, -5, 2u} << "reply -1 -1 0 0" << "3.000" << "7";
    QTest::newRow("a range in made-up coordinates")
        << "box" << Atspi("Text") << "GetRangeExtents" << "iiu" << QVariantList{0, 2, 7u}
        << "refuse org.freedesktop.DBus.Error.InvalidArgs: No such coordinate type." << "3.000" << "7";
    QTest::newRow("a point far outside the box") << "box" << Atspi("Text") << "GetOffsetAtPoint" << "iiu"
                                                 << QVariantList{-1000, -1000, 0u} << "reply -1" << "3.000" << "7";
    QTest::newRow("a point off every screen") << "box" << Atspi("Text") << "GetOffsetAtPoint" << "iiu"
                                              << QVariantList{kHigh, kHigh, 2u} << "reply -1" << "3.000" << "7";
    QTest::newRow("a point in made-up coordinates")
        << "box" << Atspi("Text") << "GetOffsetAtPoint" << "iiu" << QVariantList{0, 0, 3u}
        << "refuse org.freedesktop.DBus.Error.InvalidArgs: No such coordinate type." << "3.000" << "7";
    QTest::newRow("every character within a huge rectangle")
        << "box" << Atspi("Text") << "GetBoundedRanges" << "iiiiuuu"
        << QVariantList{-100000, -100000, 200000, 200000, 0u, 3u, 3u} << "reply [0-5 '3.000']" << "3.000" << "7";
    QTest::newRow("none within a rectangle without width")
        << "box" << Atspi("Text") << "GetBoundedRanges" << "iiiiuuu"
        << QVariantList{-100000, -100000, 0, 200000, 0u, 0u, 0u} << "reply []" << "3.000" << "7";
    QTest::newRow("none within a rectangle off the box")
        << "box" << Atspi("Text") << "GetBoundedRanges" << "iiiiuuu"
        << QVariantList{-1000, -1000, 10, 10, 0u, 0u, 0u} << "reply []" << "3.000" << "7";
    QTest::newRow("a rectangle in made-up coordinates, with a made-up clip type")
        << "box" << Atspi("Text") << "GetBoundedRanges" << "iiiiuuu" << QVariantList{0, 0, 10, 10, 3u, 4u, 0u}
        << "refuse org.freedesktop.DBus.Error.InvalidArgs: No such coordinate type." << "3.000" << "7";
    QTest::newRow("a rectangle with a made-up clip type across")
        << "box" << Atspi("Text") << "GetBoundedRanges" << "iiiiuuu" << QVariantList{0, 0, 10, 10, 0u, 4u, 0u}
        << "refuse org.freedesktop.DBus.Error.InvalidArgs: No such clip type." << "3.000" << "7";
    QTest::newRow("a rectangle with a made-up clip type down")
        << "box" << Atspi("Text") << "GetBoundedRanges" << "iiiiuuu" << QVariantList{0, 0, 10, 10, 0u, 0u, 4u}
        << "refuse org.freedesktop.DBus.Error.InvalidArgs: No such clip type." << "3.000" << "7";
    // clang-format on
}

void AtSpiGuardTest::Decides() {
    QFETCH(QString, object);
    QFETCH(QString, interface);
    QFETCH(QString, member);
    QFETCH(QString, signature);
    QFETCH(QVariantList, arguments);
    QFETCH(QString, verdict);
    QFETCH(QString, box_text);
    QFETCH(QString, clipboard);
    AtSpiMemory memory;
    QCOMPARE(Written(CheckAtSpiCall({PathOf(object), interface, member, signature, arguments}, memory)), verdict);
    QCOMPARE(box_->text(), box_text);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    QVERIFY(!memory.application_id);
}

void AtSpiGuardTest::applicationIdIsKept() {
    // Qt's adaptor would take the id and never answer: the check answers for the application,
    // once it has been told the id, and leaves every other object's properties to Qt.
    const auto call = [](const QString& path, const char* member, const QString& signature, QVariantList arguments) {
        return AtSpiCall{path, Properties(), member, signature, std::move(arguments)};
    };
    const QVariantList id{Atspi("Application"), "Id"};
    AtSpiMemory memory;
    QCOMPARE(Written(CheckAtSpiCall(call(kRoot, "Get", "ss", id), memory)), QString("pass"));
    QCOMPARE(Written(CheckAtSpiCall(call(kRoot, "Set", "ssv", id + QVariantList{Variant(41)}), memory)),
             QString("reply"));
    QCOMPARE(memory.application_id, 41);
    QCOMPARE(Written(CheckAtSpiCall(call(kRoot, "Get", "ss", id), memory)), QString("reply <41>"));
    QCOMPARE(Written(CheckAtSpiCall(call(PathOf("box"), "Get", "ss", id), memory)), QString("pass"));
    QCOMPARE(Written(CheckAtSpiCall(call(PathOf("box"), "Set", "ssv", id + QVariantList{Variant(7)}), memory)),
             QString("pass"));
    QCOMPARE(Written(CheckAtSpiCall(call(kRoot, "Set", "ssv", id + QVariantList{Variant(42)}), memory)),
             QString("reply"));
    QCOMPARE(Written(CheckAtSpiCall(call(kRoot, "Get", "ss", id), memory)), QString("reply <42>"));
}

void AtSpiGuardTest::rangesFollowTheCharacters_data() {
    // Each row for every range of a text longer than the first steps of the search for its
    // ends: the rectangle spans the line from the range's first character's left to its last
    // one's right, less this many pixels at either side.
    QTest::addColumn<int>("inset");
    QTest::addColumn<uint>("clip");  // across; down, the line is clipped at both sides
    QTest::addColumn<int>("cut");    // the characters cut off at either side: clip's bits
    QTest::newRow("exactly, clipped") << 0 << 3u << 0;
    QTest::newRow("exactly, unclipped") << 0 << 0u << 0;
    QTest::newRow("within, unclipped") << 1 << 0u << 0;
    QTest::newRow("within, clipped at the left") << 1 << 1u << 1;
    QTest::newRow("within, clipped at the right") << 1 << 2u << 2;
    QTest::newRow("within, clipped at both sides") << 1 << 3u << 3;
}

void AtSpiGuardTest::rangesFollowTheCharacters() {
    QFETCH(int, inset);
    QFETCH(uint, clip);
    QFETCH(int, cut);
    const QString text = "-12345.678 kOhm 99";
    box_->setText(text);
    AtSpiMemory memory;
    const auto text_call = [&](const char* member, const QString& signature, const QVariantList& arguments) {
        return CheckAtSpiCall({PathOf("box"), Atspi("Text"), member, signature, arguments}, memory);
    };
    const auto extents = [&](int offset) {
        const auto values = std::get<AtSpiReply>(text_call("GetCharacterExtents", "iu", {offset, 0u})).values;
        return QRect(values.at(0).toInt(), values.at(1).toInt(), values.at(2).toInt(), values.at(3).toInt());
    };
    const int count = static_cast<int>(text.size());
    for (int first = 0; first < count; ++first) {
        for (int last = first; last < count; ++last) {
            const QString where = QStringLiteral("characters %1 to %2").arg(first).arg(last);
            const QRect line = extents(first) | extents(last);
            QVERIFY2(line.width() > 2 * inset, qPrintable(where));
            const QRect inside = line.adjusted(inset, 0, -inset, 0);
            const int start = first + (cut & 1);
            const int end = last + 1 - (cut & 2 ? 1 : 0);
            const QString ranges =
                start < end ? QStringLiteral("reply [%1-%2 '%3']").arg(start).arg(end).arg(text.mid(start, end - start))
                            : QStringLiteral("reply []");
            QVERIFY2(
                Written(text_call("GetBoundedRanges", "iiiiuuu",
                                  {inside.x(), inside.y(), inside.width(), inside.height(), 0u, clip, 3u})) == ranges,
                qPrintable(where));
            // A range's extents are those of its first and last characters together, an end of
            // -1 standing for the end of the text.
            const QString range_extents =
                QStringLiteral("reply %1 %2 %3 %4").arg(line.x()).arg(line.y()).arg(line.width()).arg(line.height());
            QVERIFY2(Written(text_call("GetRangeExtents", "iiu", {first, last + 1, 0u})) == range_extents,
                     qPrintable(where));
            if (last == count - 1)
                QVERIFY2(Written(text_call("GetRangeExtents", "iiu", {first, -1, 0u})) == range_extents,
                         qPrintable(where));
        }
    }
}

void AtSpiGuardTest::charactersAtOffsets_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("character");  // its code point; 0 outside the text
    QTest::newRow("a digit") << "0.00\U0001F600" << 0 << int('0');
    QTest::newRow("beyond the 16-bit characters") << "0.00\U0001F600" << 4 << 0x1F600;
    QTest::newRow("after two of them") << "\U0001D707\U0001D707H" << 2 << int('H');
    QTest::newRow("a Latin-1 letter") << "2.2 \u00B5H" << 4 << 0xB5;
    QTest::newRow("past the end") << "0.00\U0001F600" << 5 << 0;
    QTest::newRow("before the start") << "3.000" << -1 << 0;
}

void AtSpiGuardTest::charactersAtOffsets() {
    QFETCH(QString, text);
    QFETCH(int, offset);
    QFETCH(int, character);
    box_->setText(text);
    AtSpiMemory memory;
    const AtSpiVerdict verdict =
        CheckAtSpiCall({PathOf("box"), Atspi("Text"), "GetCharacterAtOffset", "i", {offset}}, memory);
    QCOMPARE(Written(verdict), QStringLiteral("reply %1").arg(character));
}

void AtSpiGuardTest::placesOfObjects_data() {
    QTest::addColumn<QString>("object");
    QTest::addColumn<uint>("coordinates");
    QTest::addColumn<QRect>("place");     // where the object is, in those coordinates
    QTest::addColumn<bool>("on_screen");  // the place is from the window's top left on the screen
    // A window below the top of the screen, like a message box, with a panel and a box in it.
    QTest::newRow("the window on the screen") << "window" << 0u << QRect(0, 0, 280, 120) << true;
    QTest::newRow("the window in its own") << "window" << 1u << QRect(0, 0, 280, 120) << false;
    QTest::newRow("the window in its parent's, the application's") << "window" << 2u << QRect(0, 0, 280, 120) << true;
    QTest::newRow("the panel on the screen") << "panel" << 0u << QRect(10, 20, 200, 80) << true;
    QTest::newRow("the panel in the window's") << "panel" << 1u << QRect(10, 20, 200, 80) << false;
    QTest::newRow("the panel in its parent's, the window's") << "panel" << 2u << QRect(10, 20, 200, 80) << false;
    QTest::newRow("the box in the window's") << "panel box" << 1u << QRect(15, 45, 120, 24) << false;
    QTest::newRow("the box in its parent's, the panel's") << "panel box" << 2u << QRect(5, 25, 120, 24) << false;
}

void AtSpiGuardTest::placesOfObjects() {
    QFETCH(QString, object);
    QFETCH(uint, coordinates);
    QFETCH(QRect, place);
    QFETCH(bool, on_screen);
    QWidget window;
    window.setGeometry(0, 30, 280, 120);
    auto* panel = new QGroupBox("Delta Network", &window);
    panel->setObjectName("panel");
    panel->setGeometry(10, 20, 200, 80);
    auto* box = new QLineEdit("3.000", panel);
    box->setObjectName("panel box");
    box->setGeometry(5, 25, 120, 24);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.geometry().top() > 0);
    if (on_screen) place.translate(window.geometry().topLeft());
    QWidget* widget = object == u"window" ? &window : window.findChild<QWidget*>(object);
    const QString path = QStringLiteral("/org/a11y/atspi/accessible/%1")
                             .arg(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(widget)));
    AtSpiMemory memory;
    const auto verdict = [&](const char* member, const QString& signature, const QVariantList& arguments) {
        return CheckAtSpiCall({path, Atspi("Component"), member, signature, arguments}, memory);
    };
    const auto call = [&](const char* member, const QString& signature, const QVariantList& arguments) {
        return Written(verdict(member, signature, arguments));
    };
    const AtSpiVerdict extents = verdict("GetExtents", "u", {coordinates});
    QVERIFY(std::holds_alternative<AtSpiReply>(extents));
    QCOMPARE(std::get<AtSpiReply>(extents).values.size(), 1);
    QCOMPARE(std::get<AtSpiReply>(extents).values.at(0).value<QRect>(), place);
    QCOMPARE(call("GetPosition", "u", {coordinates}), QStringLiteral("reply %1 %2").arg(place.x()).arg(place.y()));
    QCOMPARE(call("Contains", "iiu", {place.x(), place.y(), coordinates}), QStringLiteral("reply true"));
    QCOMPARE(call("Contains", "iiu", {place.right(), place.bottom(), coordinates}), QStringLiteral("reply true"));
    QCOMPARE(call("Contains", "iiu", {place.x(), place.bottom() + 1, coordinates}), QStringLiteral("reply false"));
    QCOMPARE(call("GetExtents", "u", {3u}),
             QStringLiteral("refuse org.freedesktop.DBus.Error.InvalidArgs: No such coordinate type."));
}

QTEST_MAIN(AtSpiGuardTest)
#include "atspi_guard_test.moc"
