// SPDX-License-Identifier: MIT
#pragma once
// A window built the way the program builds it, with every message box recorded
// instead of shown, and helpers to act on the real widgets by their names.
#include "BoxRecorder.h"

#include "platform/MessageBox.h"
#include "platform/QtPlatform.h"
#include "ui/Colors.h"
#include "ui/ImageList.h"
#include "ui/Unit1.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

QT_BEGIN_NAMESPACE
// Readable failure messages for Qt strings.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace kurvex {
inline void PrintTo(const BoxRequest &b, std::ostream *os)
{
    *os << "{title \"" << b.title << "\", text \"" << b.text << "\", icon " << static_cast<int>(b.icon)
        << ", owner " << static_cast<int>(b.owner) << "}";
}
} // namespace kurvex

namespace kurvex::test {

// The caption a control shows, whatever kind of control it is.
inline QString caption(const QObject *o)
{
    if (auto *b = qobject_cast<const QAbstractButton *>(o))
        return b->text();
    if (auto *l = qobject_cast<const QLabel *>(o))
        return l->text();
    if (auto *g = qobject_cast<const QGroupBox *>(o))
        return g->title();
    if (auto *c = qobject_cast<const QComboBox *>(o))
        return c->currentText();
    return {};
}

// Thrown by WindowTest::find for a name the window does not have.
struct MissingWidget : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline BoxRequest errorBox(std::string text)
{
    return {"Kurvex", std::move(text), BoxIcon::Error, BoxOwner::ActiveWindow};
}

class WindowTest : public ::testing::Test {
protected:
    static constexpr LANGID kUsEnglish = 0x0409;

    void SetUp() override { build(kUsEnglish); }

    void build(LANGID language)
    {
        form.reset();
        form = std::make_unique<TForm1>(language);
        boxes.take(); // the start-up warning is tested on its own
    }

    // The widget or action of that name and type. A missing one ends the test with a
    // failure naming it (GoogleTest reports the exception), never with a crash.
    template <class W = QWidget> W *find(const char *name) const
    {
        W *w = form->findChild<W *>(QString::fromLatin1(name));
        if (!w)
            throw MissingWidget(std::string("the window has no ") + W::staticMetaObject.className() +
                                " named " + name);
        return w;
    }
    QLineEdit *edit(const char *name) const { return find<QLineEdit>(name); }
    QString text(const char *name) const { return edit(name)->text(); }

    // Replaces the whole text by typing, keystroke by keystroke, as a user would.
    void retype(const char *name, const QString &typed)
    {
        QLineEdit *e = edit(name);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, typed);
    }
    void clickShape(int shape)
    {
        find<QRadioButton>(("RadioButton" + std::to_string(shape)).c_str())->click();
    }
    // Chooses a list item as a user does: the list's own signal for a chosen item.
    void chooseLoadCase(int index)
    {
        auto *list = find<QComboBox>("ComboBox1");
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    QImage picture(const char *image) const { return find<QLabel>(image)->pixmap().toImage(); }
    QImage listPicture(int index) const { return form->ImageList1().GetBitmap(index).toImage(); }

    ScopedDecimalSeparator point{'.'};
    BoxRecorder boxes;
    std::unique_ptr<TForm1> form;
};

} // namespace kurvex::test
