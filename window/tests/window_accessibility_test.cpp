#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>
#include <utility>

#include "form1.h"
#include "form_fixture.h"
#include "line_edit_geometry.h"
#include "qt_line.h"

Q_DECLARE_METATYPE(QAccessible::TextBoundaryType)

namespace {

using Unit = QAccessible::TextBoundaryType;

const Unit kUnits[] = {QAccessible::CharBoundary,      QAccessible::WordBoundary, QAccessible::SentenceBoundary,
                       QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary};

// Every announcement the window made, in order, as screen readers get it: where Qt announces,
// its announcement; elsewhere the notice's name each time the notice shows. And every change of
// a description, as "box: new description".
QStringList sent;
QStringList descriptions;
// The handler installed before the test's own, which the test's hands each event on to.
QAccessible::UpdateHandler previous_handler = nullptr;

// The test's handler stands where Qt's platform does: it is installed before the window's first
// control, and so after whatever the layer puts in front of the platform, and gets what that
// passes on.
void TakeEvents(QAccessibleEvent* event) {
    QString announced = AnnouncementIn(*event);
    if (event->type() == QAccessible::ObjectShow) {
        QAccessibleInterface* shown = event->accessibleInterface();
        if (shown != nullptr && shown->role() == QAccessible::Notification) announced = shown->text(QAccessible::Name);
    }
    if (!announced.isEmpty()) sent << announced;
    if (event->type() == QAccessible::DescriptionChanged) {
        descriptions << event->object()->objectName() + ": " +
                            event->accessibleInterface()->text(QAccessible::Description);
    }
    if (previous_handler != nullptr) previous_handler(event);
}

}  // namespace

// What the window gives screen readers: its boxes read by any unit, with each character where
// the box draws it, its role, announcements and notes.
class WindowAccessibilityTest : public QObject, FormFixture {
    Q_OBJECT

public:
    bool eventFilter(QObject* object, QEvent* event) override;

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyQueryAnswersWithinTheText_data();
    void everyQueryAnswersWithinTheText();
    void everyOffsetCountsCharacters_data();
    void everyOffsetCountsCharacters();
    void charactersStandWhereQtDrawsThem_data();
    void charactersStandWhereQtDrawsThem();
    void attributeRunsCoverTheText();
    void windowIsADialog();
    void resultsAreAnnounced_data();
    void resultsAreAnnounced();
    void aFailureAnnouncesNothing();
    void unitChangesAreAnnounced();
    void screenReadersHearNotesChange();

private:
    /// What screen readers were told the window announced since the last call, in order.
    static QStringList Announced() { return std::exchange(sent, {}); }
};

void WindowAccessibilityTest::initTestCase() {
    previous_handler = QAccessible::installUpdateHandler(TakeEvents);
    qApp->installEventFilter(this);
}

void WindowAccessibilityTest::init() {
    form_ = std::make_unique<Form1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    sent.clear();
    descriptions.clear();
}

void WindowAccessibilityTest::cleanup() { form_.reset(); }

bool WindowAccessibilityTest::eventFilter(QObject* object, QEvent* event) {
    // Where Qt hands the update handlers no event at all (Qt 6.4 on the offscreen platform:
    // docs/ACCESSIBILITY.md, "By release"), a notification's showing is handed to them here, as
    // Qt hands it where accessibility is active: what the layer passes on is what is heard.
    if (event->type() != QEvent::Show || QAccessible::isActive()) return false;
    QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(object);
    if (shown == nullptr || shown->role() != QAccessible::Notification) return false;
    const QAccessible::UpdateHandler handler = QAccessible::installUpdateHandler(nullptr);
    QAccessible::installUpdateHandler(handler);
    QAccessibleEvent show(object, QAccessible::ObjectShow);
    if (handler != nullptr) handler(&show);
    return false;
}

void WindowAccessibilityTest::everyQueryAnswersWithinTheText_data() {
    // clang-format off
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::newRow("a value") << "delta1_txt" << "3.000";
    QTest::newRow("one character") << "Y2_txt" << "2";
    QTest::newRow("empty") << "Y3_txt" << "";
    QTest::newRow("a unit of words") << "Text1" << " k Ohm  per \U0001F600 m ";
    QTest::newRow("a long typed text") << "Y1_txt" << QString("10k ").repeated(300);
    QTest::newRow("a character beyond 16 bits") << "delta1_txt" << "0.00\U0001F600";
    QTest::newRow("pairs of surrogates throughout") << "Text4" << "\U0001F600\U0001D707H \U0001D707\U0001F600 k";
    // clang-format on
}

void WindowAccessibilityTest::everyQueryAnswersWithinTheText() {
    QFETCH(QString, box);
    QFETCH(QString, text);
    Box(box)->setText(text);
    QAccessibleTextInterface* reader = QAccessible::queryAccessibleInterface(Box(box))->textInterface();
    QVERIFY(reader != nullptr);
    // Offsets count characters, as AT-SPI's do, and not UTF-16 units.
    const QList<uint> characters = text.toUcs4();
    const auto mid = [&](int start, int end) {
        return QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()) + start, end - start);
    };
    const int count = reader->characterCount();
    QCOMPARE(count, characters.size());
    QCOMPARE(reader->text(0, -1), text);
    for (Unit unit : kUnits) {
        for (int offset = -1; offset <= count + 1; ++offset) {
            const QString where = QString("unit %1, offset %2").arg(unit).arg(offset);
            int at_start = -2;
            int at_end = -2;
            const QString at = reader->textAtOffset(offset, unit, &at_start, &at_end);
            int start = -2;
            int end = -2;
            for (int query = 0; query < 3; ++query) {
                const QString piece = query == 0   ? reader->textAtOffset(offset, unit, &start, &end)
                                      : query == 1 ? reader->textBeforeOffset(offset, unit, &start, &end)
                                                   : reader->textAfterOffset(offset, unit, &start, &end);
                QVERIFY2(0 <= start && start <= end && end <= count, qPrintable(where));
                QVERIFY2(piece == mid(start, end), qPrintable(where));
                QVERIFY2(piece == reader->text(start, end), qPrintable(where));
            }
            // The piece at an offset inside the text holds it; at the end a character is
            // empty and the longer units give the last piece.
            const int inside = std::clamp(offset, 0, count);
            if (inside < count)
                QVERIFY2(at_start <= inside && inside < at_end, qPrintable(where));
            else if (unit == QAccessible::CharBoundary || count == 0)
                QVERIFY2(at.isEmpty(), qPrintable(where));
            else
                QVERIFY2(at_end == count && !at.isEmpty(), qPrintable(where));
        }
    }
}

void WindowAccessibilityTest::everyOffsetCountsCharacters_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << "3.000";
    QTest::newRow("a character beyond 16 bits") << "0.00\U0001F600";
    QTest::newRow("pairs of surrogates throughout") << "\U0001F600\U0001D707H \U0001D707\U0001F600 k";
    QTest::newRow("empty") << "";
}

void WindowAccessibilityTest::everyOffsetCountsCharacters() {
    // The caret, selections, the place of each character and attribute runs, in characters:
    // what a screen reader asks for or sets at an offset is the character it counted to.
    QFETCH(QString, text);
    QLineEdit* box = Box("Y1_txt");
    box->setText(text);
    // Wide enough to show the text whole in any face: where no face has a character's glyph,
    // the box Qt draws instead can be wider than the box's text area leaves room for.
    box->setFixedWidth(box->width() + box->fontMetrics().horizontalAdvance(text));
    QAccessibleTextInterface* reader = QAccessible::queryAccessibleInterface(box)->textInterface();
    const QList<uint> characters = text.toUcs4();
    const auto mid = [&](int start, int end) {
        return QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()) + start, end - start);
    };
    const int count = static_cast<int>(characters.size());
    QCOMPARE(reader->characterCount(), count);
    for (int offset = -1; offset <= count + 1; ++offset) {
        const QString where = QString("offset %1").arg(offset);
        const int inside = std::clamp(offset, 0, count);
        reader->setCursorPosition(offset);
        QVERIFY2(reader->cursorPosition() == inside, qPrintable(where));
        QVERIFY2(text.left(box->cursorPosition()) == mid(0, inside), qPrintable(where));

        reader->setSelection(0, offset, count + 1);
        int start = -2;
        int end = -2;
        reader->selection(0, &start, &end);
        QVERIFY2(box->selectedText() == mid(inside, count), qPrintable(where));
        QVERIFY2(reader->selectionCount() == (inside < count ? 1 : 0), qPrintable(where));
        if (inside < count) {
            QVERIFY2(start == inside && end == count, qPrintable(where));
            // A box has one selection at most: while it has one, a second is refused and the
            // first stays.
            reader->addSelection(0, 1);
            reader->setSelection(1, 0, 1);
            QVERIFY2(box->selectedText() == mid(inside, count), qPrintable(where));
        }
        reader->setSelection(0, -1, offset);
        reader->selection(0, &start, &end);
        QVERIFY2(box->selectedText() == mid(0, inside), qPrintable(where));
        QVERIFY2(reader->selectionCount() == (inside > 0 ? 1 : 0), qPrintable(where));
        if (inside > 0) QVERIFY2(start == 0 && end == inside, qPrintable(where));
        // Without one, a selection is added.
        reader->removeSelection(0);
        reader->addSelection(offset, count + 1);
        QVERIFY2(box->selectedText() == mid(inside, count), qPrintable(where));
        const QString character = offset == inside && inside < count ? mid(inside, inside + 1) : QString();
        QVERIFY2(reader->text(offset, offset + 1) == character, qPrintable(where));

        const QRect rect = reader->characterRect(offset);
        QVERIFY2(rect.isNull() == (offset != inside || inside == count), qPrintable(where));
        // A character is found at its first pixel, its middle and its last.
        for (const QPoint& point : {rect.topLeft(), rect.center(), rect.bottomRight()}) {
            if (!rect.isNull()) QVERIFY2(reader->offsetAtPoint(point) == offset, qPrintable(where));
        }
        reader->attributes(offset, &start, &end);
        if (offset == inside && inside < count)
            QVERIFY2(start == 0 && end == count, qPrintable(where));
        else
            QVERIFY2(start == count && end == count, qPrintable(where));
    }
}

void WindowAccessibilityTest::charactersStandWhereQtDrawsThem_data() {
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("spare");  // the pixels of the box's text area beside the text
    const struct {
        const char* name;
        Qt::Alignment alignment;
    } alignments[] = {{"left", Qt::AlignLeft}, {"centred", Qt::AlignHCenter}, {"right", Qt::AlignRight}};
    for (const auto& a : alignments) {
        QTest::addRow("%s, even spare width", a.name) << int(a.alignment) << 10;
        QTest::addRow("%s, odd spare width", a.name) << int(a.alignment) << 11;
    }
}

void WindowAccessibilityTest::charactersStandWhereQtDrawsThem() {
    // A tool that highlights or magnifies a character puts it where the box draws it: each
    // character's rectangle runs from where Qt's line edit puts the cursor before it to where it
    // puts the cursor after it.
    QFETCH(int, alignment);
    QFETCH(int, spare);
    QLineEdit* box = Box("delta1_txt");
    const QString text = "30.000";
    box->setText(text);
    box->setAlignment(Qt::Alignment(alignment) | Qt::AlignVCenter);
    const int width = box->fontMetrics().horizontalAdvance(text);
    box->resize(box->width() + spare - (LineEditTextRect(*box).width() - width), box->height());
    QCOMPARE(LineEditTextRect(*box).width() - width, spare);
    (void)box->grab();  // the line edit aligns its text as it paints it
    QAccessibleTextInterface* reader = QAccessible::queryAccessibleInterface(box)->textInterface();
    for (int offset = 0; offset <= text.size(); ++offset) {
        box->setCursorPosition(offset);
        // Qt's cursor rectangle begins 5 pixels before the cursor.
        const int cursor = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() + 5;
        const QString where = QString("offset %1").arg(offset);
        if (offset < text.size()) {
            const QRect rect = reader->characterRect(offset);
            QVERIFY2(box->mapFromGlobal(rect.topLeft()).x() == cursor, qPrintable(where));
        }
        if (offset > 0) {
            const QRect before = reader->characterRect(offset - 1);
            QVERIFY2(box->mapFromGlobal(before.topRight()).x() + 1 == cursor, qPrintable(where));
        }
    }
}

void WindowAccessibilityTest::attributeRunsCoverTheText() {
    // A reader walks the runs from the start; a run that ends where it begins would cut the
    // text it then speaks.
    for (const QString& text : {QString("2"), QString("3.000"), QString("Ohms")}) {
        Type("Y1_txt", text);
        QAccessibleTextInterface* reader = QAccessible::queryAccessibleInterface(Box("Y1_txt"))->textInterface();
        for (int offset = 0; offset < text.size(); ++offset) {
            int start = -1;
            int end = -1;
            reader->attributes(offset, &start, &end);
            QCOMPARE(start, 0);
            QCOMPARE(end, text.size());
        }
    }
}

void WindowAccessibilityTest::windowIsADialog() {
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form_.get());
    QCOMPARE(window->role(), QAccessible::Dialog);
    QCOMPARE(window->text(QAccessible::Name), QString("Delta - Y Transformation"));
    if (kQtAnnounces) return;
    // The notice is there for screen readers only: nothing to see, nothing to focus. They find
    // it beside the window, as a child of the application, so that no dialog's name comes
    // before an announcement.
    QTest::keyClick(Find("Delta"), Qt::Key_Space);
    for (int k = 0; k < window->childCount(); ++k) {
        QVERIFY(window->child(k)->role() != QAccessible::Notification);
        QCOMPARE(window->indexOfChild(window->child(k)), k);
    }
    QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
    QAccessibleInterface* notice = nullptr;
    for (int k = 0; k < application->childCount(); ++k) {
        if (application->child(k)->role() == QAccessible::Notification) notice = application->child(k);
    }
    QVERIFY(notice != nullptr);
    QCOMPARE(notice->parent(), application);
    QCOMPARE(application->child(application->indexOfChild(notice)), notice);
    QVERIFY(!notice->state().invisible);
    QCOMPARE(notice->rect().size(), QSize(0, 0));
    QVERIFY(!notice->state().focusable);
}

void WindowAccessibilityTest::resultsAreAnnounced_data() {
    // clang-format off
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("typed_box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("announced");
    QTest::newRow("delta") << "Delta" << "Y2_txt" << "2"
                           << "New delta values: Delta 1 is 2.500 Ohms, Delta 2 is 5.000 Ohms, Delta 3 is 5.000 Ohms.";
    QTest::newRow("Y, with a unit of the user's") << "Y" << "Text4" << "kOhm"
                                                 << "New Y values: Y 1 is 1.000 kOhm, Y 2 is 1.000 Ohms, Y 3 is 1.000 Ohms.";
    QTest::newRow("an empty unit is left out") << "Y" << "Text5" << ""
                                               << "New Y values: Y 1 is 1.000 Ohms, Y 2 is 1.000, Y 3 is 1.000 Ohms.";
    QTest::newRow("a long result is heard whole") << "Delta" << "Y2_txt" << "0.00001"
                                                  << "New delta values: Delta 1 is 100002.000 Ohms, "
                                                     "Delta 2 is 1.000 Ohms, Delta 3 is 1.000 Ohms.";
    // clang-format on
}

void WindowAccessibilityTest::resultsAreAnnounced() {
    QFETCH(QString, button);
    QFETCH(QString, typed_box);
    QFETCH(QString, typed);
    QFETCH(QString, announced);
    Type(typed_box, typed);
    Find(button)->setFocus();
    QTest::keyClick(Find(button), Qt::Key_Space);
    QCOMPARE(Announced(), QStringList{announced});
    // Each calculation is heard, the same one again too.
    QTest::keyClick(Find(button), Qt::Key_Space);
    QTest::keyClick(Find(button), Qt::Key_Space);
    QCOMPARE(Announced(), (QStringList{announced, announced}));
    // The focus stays where it was.
    QCOMPARE(QApplication::focusWidget(), Find(button));
}

void WindowAccessibilityTest::aFailureAnnouncesNothing() {
    // The failure message speaks for itself, as a dialog that takes the focus.
    Type("Y2_txt", "0");
    QTest::keyClick(Find("Delta"), Qt::Key_Space);
    QCOMPARE(Announced(), QStringList());
}

void WindowAccessibilityTest::unitChangesAreAnnounced() {
    // clang-format off
    const struct { const char* option; const char* announced; } rows[] = {
        {"Option2", "All units are now nH."},
        {"Option3", "All units are now pF."},
        {"Option1", "All units are now Ohms."},
    };
    // clang-format on
    // Each change is heard once, in its new unit, after the one before.
    for (const auto& r : rows) {
        Find<QRadioButton>(r.option)->click();
        QCOMPARE(Announced(), QStringList{r.announced});
    }
}

void WindowAccessibilityTest::screenReadersHearNotesChange() {
    // A screen reader keeps what it was told of a box; told of no change, it would go on
    // speaking a note that is gone.
    Type("Y2_txt", "2");
    QTest::keyClick(Find("Delta"), Qt::Key_Space);
    Type("Y2_txt", "4");
    // Where the events would carry no text, none is sent.
    const QStringList expected = !kQtSendsDescriptions
                                     ? QStringList()
                                     : QStringList{
                                           "Y1_txt: Read as 1 by the last calculation.",
                                           "Y2_txt: Read as 2 by the last calculation.",
                                           "Y3_txt: Read as 1 by the last calculation.",
                                           "delta1_txt: Calculated as 2.5 by the last calculation, for resistors.",
                                           "delta2_txt: Calculated as 5 by the last calculation, for resistors.",
                                           "delta3_txt: Calculated as 5 by the last calculation, for resistors.",
                                           "Y2_txt: ",
                                       };
    QCOMPARE(descriptions, expected);
}

QTEST_MAIN(WindowAccessibilityTest)
#include "window_accessibility_test.moc"
