// SPDX-License-Identifier: MIT
// A long seeded session of random user actions on the real window. After every
// action, and inside every handler run it causes, the window is compared with an
// independent model: which texts are taken and what they store, which inputs are
// enabled, which boxes may appear, and what the result fields may show.
//
// KURVEX_SESSION_ACTIONS sets the number of actions (default 20000),
// KURVEX_SESSION_SEED the seed (default fixed, printed).
#include "ProfilRecord.h"
#include "SessionModel.h"
#include "WindowFixture.h"

#include "calc/Shapes.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace kurvex::test {
namespace {

using session::Conversion;

// Used whenever KURVEX_SESSION_SEED is unset or reads as 0.
constexpr std::uint64_t kDefaultSeed = 0x4B75727665785345; // fixed, so a failure can be replayed
constexpr long kDefaultActions = 20000;

// The fourteen inputs in kInputNames order. The three indices below mark the two load inputs and
// the precision, which the checks treat apart from the dimension and material inputs.
constexpr std::size_t kInputCount = 14;
constexpr std::size_t kStreckenlast = 8;
constexpr std::size_t kPunktlast = 9;
constexpr std::size_t kPraezision = 13;

const std::array<const char *, kInputCount> kInputNames{
    "EditHoehe1",   "EditHoehe2",       "EditBreite1",      "EditBreite2",      "EditStaerke1",
    "EditStaerke2", "EditDurchmesser1", "EditDurchmesser2", "EditStreckenlast", "EditPunktlast",
    "EditDichte",   "EditEmodul",       "EditLaenge",       "EditPraezision"};
// The start texts are compared with the window before any observer is connected. The precision's
// "4" has its value in kStartPraezision, since kStartValues and kMembers cover only the first
// thirteen inputs, index for index.
const std::array<const char *, kInputCount> kStartTexts{"80", "40", "80",  "40", "8",     "4",    "10",
                                                        "5",  "50", "100", "2",  "25000", "1000", "4"};
constexpr std::array<double, kInputCount - 1> kStartValues{80, 40, 80,  40, 8,     4,   10,
                                                           5,  50, 100, 2,  25000, 1000};
constexpr std::int32_t kStartPraezision = 4;
const std::array<double profil::*, kInputCount - 1> kMembers{
    &profil::hoehe1,       &profil::hoehe2,    &profil::breite1,      &profil::breite2,
    &profil::staerke1,     &profil::staerke2,  &profil::durchmesser1, &profil::durchmesser2,
    &profil::streckenlast, &profil::punktlast, &profil::dichte,       &profil::emodul,
    &profil::laenge};

// The first four entries of kResults are the section results and the last four the load-case
// results; checkWrites relies on this order, since a load-case change may only write from index 4
// on.
struct ResultField {
    const char *name;
    double profil::*member;
    bool section; // written by the section half of the recalculation
};
const std::array<ResultField, 8> kResults{{
    {"EditFlaeche", &profil::flaeche, true},
    {"EditMasse", &profil::masse, true},
    {"EditTraegheitsmoment", &profil::traegheitsmoment, true},
    {"EditWiderstandsmoment", &profil::widerstandsmoment, true},
    {"EditDurchbiegung", &profil::durchbiegung, false},
    {"EditBiegemoment", &profil::biegemoment, false},
    {"EditSpannung", &profil::spannung, false},
    {"EditDehnung", &profil::dehnung, false},
}};

// The exact items checkState expects in the load-case list after every action, whatever the menu
// language.
const std::array<const char *, 4> kListItems{"Loading Case 1", "Loading Case 2", "Loading Case 3",
                                             "Loading Case 4"};

// Texts of the error boxes a recalculation may raise. kPowOverflow comes with the executable's
// file name as its title, see isPowBox.
const std::string kZeroDivide = "Floating point division by zero.";
const std::string kInvalidOp = "Invalid floating point operation.";
const std::string kOverflow = "Floating point overflow.";
const std::string kPowOverflow = "pow: OVERFLOW error";

// The two load inputs as (distributed load enabled, point load enabled); both are on
// after a shape click until a load case runs, then exactly the one the case reads.
using LoadPair = std::pair<bool, bool>;
constexpr LoadPair kBothLoads{true, true};
// Takes a list index from 0 to 3. kLoadCases.at throws for any other value, so every caller checks
// the current index first.
LoadPair loadsOfCase(int index)
{
    return kLoadCases.at(static_cast<std::size_t>(index)).load == Load::Streckenlast ? LoadPair{true, false}
                                                                                     : LoadPair{false, true};
}
int pictureOfCase(int index)
{
    return kLoadCases.at(static_cast<std::size_t>(index)).picture;
}

// Compares the bytes, so 0.0 and -0.0 differ, and a NaN equals itself when its bits match, which
// == would never give.
bool bitEqual(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

std::string show(const QString &s)
{
    return '"' + s.toStdString() + '"';
}
std::string show(const std::string &s)
{
    return '"' + s + '"';
}

std::string describe(const std::vector<BoxRequest> &boxes)
{
    std::ostringstream out;
    out << '[';
    for (const BoxRequest &b : boxes)
        out << " {" << show(b.title) << ", " << show(b.text) << ", icon " << static_cast<int>(b.icon) << "}";
    out << " ]";
    return out.str();
}

// Types text key by key. QTest knows keys for ASCII only; any other character comes
// as a key event carrying just its text, as a keyboard layout or input method sends it.
void typeText(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(w, static_cast<char>(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// An unset or empty variable gives the fallback. strtol with base 0 also reads hexadecimal such as
// 0x100, and a text without digits gives 0.
long envLong(const char *name, long fallback)
{
    const char *v = std::getenv(name);
    if (!v || !*v)
        return fallback;
    return std::strtol(v, nullptr, 0);
}

class RandomSession : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // A missing variable reads as "0". Base 0 accepts decimal or 0x hexadecimal, and 0 selects
        // kDefaultSeed, so the seed printed by the test replays the run.
        seed_ = static_cast<std::uint64_t>(std::strtoull(
            std::getenv("KURVEX_SESSION_SEED") ? std::getenv("KURVEX_SESSION_SEED") : "0", nullptr, 0));
        if (!seed_)
            seed_ = kDefaultSeed;
        rng_.seed(seed_);
        // isPowBox compares the power function's box title with this file name.
        powTitle_ = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString();

        for (std::size_t i = 0; i < kInputCount; ++i)
            inputs_[i] = edit(kInputNames[i]);
        for (std::size_t r = 0; r < kResults.size(); ++r)
            results_[r] = edit(kResults[r].name);
        // RadioButton1 to RadioButton12 stand for shapes 1 to 12, stored at array index shape
        // minus one.
        for (int s = 0; s < 12; ++s)
            radios_[static_cast<std::size_t>(s)] =
                find<QRadioButton>(("RadioButton" + std::to_string(s + 1)).c_str());
        list_ = find<QComboBox>("ComboBox1");
        german_ = form->findChild<QAction *>(QStringLiteral("German1"));
        english_ = form->findChild<QAction *>(QStringLiteral("English1"));
        bevel2_ = find<QWidget>("Bevel2");
        image1_ = find<QLabel>("Image1");
        image2_ = find<QLabel>("Image2");
        ASSERT_TRUE(german_ && english_ && list_ && bevel2_ && image1_ && image2_);
        // Seventeen reference images in the order of the picture list; shownPicture matches label
        // pixmaps against them.
        for (int k = 0; k < 17; ++k)
            pictures_[static_cast<std::size_t>(k)] = listPicture(k);

        // The start state, before any observer is attached.
        for (std::size_t i = 0; i < kInputCount; ++i)
            ASSERT_EQ(inputs_[i]->text(), QString::fromLatin1(kStartTexts[i])) << kInputNames[i];
        // values_ mirrors the record's thirteen double members and praezision_ its precision. Both
        // hold the last number taken, which later checks compare bit for bit.
        for (std::size_t i = 0; i < kStartValues.size(); ++i)
            values_[i] = kStartValues[i];
        praezision_ = kStartPraezision;

        // Observers run after the window's own handlers, which were connected first.
        for (std::size_t i = 0; i < kInputCount; ++i)
            QObject::connect(inputs_[i], &QLineEdit::textChanged, form.get(), [this, i] { inputChanged(i); });
        // Each result write is appended to writes_. The handler-level check then drains that list,
        // so write order is judged one handler at a time.
        for (std::size_t r = 0; r < kResults.size(); ++r)
            QObject::connect(results_[r], &QLineEdit::textChanged, form.get(),
                             [this, r] { resultWritten(r); });
        // Only the newly checked button starts a check; the unchecking toggle of the previous one
        // is ignored.
        for (int s = 0; s < 12; ++s)
            QObject::connect(radios_[static_cast<std::size_t>(s)], &QRadioButton::toggled, form.get(),
                             [this, s](bool checked) {
                                 if (checked)
                                     shapeChecked(s + 1);
                             });
        // activated covers a choice from the list and textEdited covers typing into its line edit;
        // both run listChanged after the window's own reaction.
        QObject::connect(list_, &QComboBox::activated, form.get(), [this] { listChanged("activated"); });
        QObject::connect(list_->lineEdit(), &QLineEdit::textEdited, form.get(),
                         [this] { listChanged("text edited"); });

        form->show();
        QApplication::processEvents();
        // The first check runs with shape 0, so every input but the precision must be disabled at
        // start.
        checkState();
    }

    // ---- fault reporting: each kind once in full, then only counted ----

    void fault(const std::string &kind, const std::string &detail)
    {
        // The count rises on every report so the summary at the end shows how often each kind
        // occurred; only the first report of a kind becomes a test failure with the recent action
        // log.
        if (faults_[kind]++ > 0)
            return;
        std::ostringstream out;
        out << "[" << kind << "] at action #" << action_ << " (seed " << seed_ << "): " << detail
            << "\nrecent actions:\n";
        for (const std::string &line : log_)
            out << "  " << line << '\n';
        ADD_FAILURE() << out.str();
    }

    void note(const std::string &what)
    {
        std::ostringstream out;
        out << '#' << action_ << " sep '" << separator_ << "' " << what;
        // Keeps the latest forty lines, which fault prints as the history leading up to the first
        // report of a kind.
        log_.push_back(out.str());
        if (log_.size() > 40)
            log_.pop_front();
    }

    // ---- what the handlers must have done, checked right after each one ----

    std::int32_t &praezisionOf() { return form->Profil1.praezision; }

    // Runs inside textChanged after the window's handler, so boxes holds exactly what that handler
    // raised and the record already holds its result. A change while actingOn_ points at another
    // widget was not made by the session.
    void inputChanged(std::size_t i)
    {
        QLineEdit *e = inputs_[i];
        const QByteArray bytes = e->text().toUtf8();
        const std::string text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        // Taking the boxes empties the collector, so checkState can report any box raised outside
        // a handler.
        const std::vector<BoxRequest> got = boxes.take();
        if (e != actingOn_)
            fault("input text changed by the program",
                  std::string(kInputNames[i]) + " became " + show(text) + " outside a user action on it");
        // The model decides from the new full text alone what the handler had to do with it.
        const Conversion c = session::convertInput(text, separator_);
        ++seen_[c.kind == Conversion::Kind::Ignored      ? "text ignored"
                : c.kind == Conversion::Kind::Stored     ? "text stored"
                : c.kind == Conversion::Kind::NotANumber ? "text no number"
                                                         : "text overflow"];
        // Counted apart because such a first byte sorts above '0', so the text is taken and then
        // fails the syntax.
        if (!text.empty() && static_cast<unsigned char>(text[0]) >= 0x80)
            ++seen_["text starting non-ASCII"];
        const std::string where = std::string(kInputNames[i]) + " text " + show(text);

        // For texts that store nothing, the member must keep the last number taken. After a report
        // the model adopts the program's value, so the same difference is not reported on every
        // later check.
        auto expectUnchanged = [&] {
            if (i == kPraezision) {
                if (praezisionOf() != praezision_) {
                    fault("member changed by a text that stores nothing",
                          where + ": praezision " + std::to_string(praezisionOf()) + ", expected " +
                              std::to_string(praezision_));
                    praezision_ = praezisionOf();
                }
            } else if (!bitEqual(form->Profil1.*kMembers[i], values_[i])) {
                std::ostringstream d;
                d.precision(17);
                d << where << ": member " << form->Profil1.*kMembers[i] << ", expected unchanged "
                  << values_[i];
                fault("member changed by a text that stores nothing", d.str());
                values_[i] = form->Profil1.*kMembers[i];
            }
        };
        auto expectBoxes = [&](const std::vector<BoxRequest> &want, const char *kind) {
            if (got != want)
                fault(kind, where + ": boxes " + describe(got) + ", expected " + describe(want));
        };

        // Ignored, no-number and overflow texts must leave the record alone, raise only their one
        // expected box, if any, and write no result field.
        switch (c.kind) {
        case Conversion::Kind::Ignored:
            expectUnchanged();
            expectBoxes({}, "box for an ignored text");
            checkWrites(where, 0, false);
            return;
        case Conversion::Kind::NotANumber:
            expectUnchanged();
            expectBoxes({errorBox(session::notANumberMessage(text))},
                        "wrong boxes for a text that is no number");
            checkWrites(where, 0, false);
            return;
        case Conversion::Kind::Overflow:
            expectUnchanged();
            expectBoxes({errorBox(kOverflow)}, "wrong boxes for a number beyond the double range");
            checkWrites(where, 0, false);
            return;
        case Conversion::Kind::Stored:
            break;
        }

        // The precision gets the stored value truncated toward zero: "12.7" gives 12 and "-3.9"
        // gives -3.
        if (i == kPraezision) {
            const double places = std::trunc(c.value);
            // A magnitude of 2^31 or more, e.g. "1e10", does not fit the 32-bit field. The stored
            // precision and the exact boxes are then not predicted, only their allowed set.
            if (!(std::fabs(places) < 2147483648.0)) {
                // Which of the allowed messages comes is left open here; only the set and the
                // invariants after it are checked.
                checkMessageSet(got, where);
                checkWrites(where, 0, true);
                praezision_ = praezisionOf();
                // Results may be stale after this, so their shown values are no longer compared.
                // The current load case may or may not have set its inputs and picture yet, so
                // both states are allowed.
                sectionConsistent_ = loadConsistent_ = false;
                if (shape_ != 0 && list_->currentIndex() >= 0 && list_->currentIndex() < 4) {
                    allowedLoads_.push_back(loadsOfCase(list_->currentIndex()));
                    allowedCasePictures_.push_back(pictureOfCase(list_->currentIndex()));
                }
                return;
            }
            // In range, the truncated value converts exactly, so any difference is a wrong store.
            if (praezisionOf() != static_cast<std::int32_t>(places)) {
                std::ostringstream d;
                d.precision(17);
                d << where << ": praezision " << praezisionOf() << ", expected " << places;
                fault("wrong number stored", d.str());
            }
            praezision_ = praezisionOf(); // after a report, follow the program rather than repeat it
        } else {
            if (!bitEqual(form->Profil1.*kMembers[i], c.value)) {
                std::ostringstream d;
                d.precision(17);
                d << where << ": member " << form->Profil1.*kMembers[i] << ", expected " << c.value;
                fault("wrong number stored", d.str());
            }
            // Adopted even after a report, as with praezision_ above.
            values_[i] = form->Profil1.*kMembers[i];
        }
        // Without a checked shape the handler stores the number but computes nothing, so no box
        // and no result write may follow.
        if (shape_ == 0) {
            expectBoxes({}, "box from a recalculation without a shape");
            checkWrites(where, 0, false);
            return;
        }
        fullRecalculation(got, where);
    }

    // A recalculation of section and load case ran; got holds its boxes.
    void fullRecalculation(const std::vector<BoxRequest> &got, const std::string &where)
    {
        // ok is false as soon as any box appeared.
        const bool ok = recalculationBoxes(got, where);
        // Areas are sums of products of two dimensions, so moderate dimensions cannot make
        // the first step fail; with 309 places or more the rounding right after it must.
        bool moderate = true;
        // Only the dimension inputs the checked shape uses count, and they are among the first
        // eight. Keeping them at or below 1e100 keeps their products, at most 1e200, within the
        // double range.
        for (std::size_t d = 0; d < 8; ++d)
            if (kShapes[static_cast<std::size_t>(shape_ - 1)].uses[d])
                moderate = moderate && std::fabs(values_[d]) <= 1e100;
        // With huge places and moderate dimensions, the exact pair is required: the power report
        // followed by the invalid operation, not just any allowed set.
        if (hugePlaces() && moderate) {
            ++seen_["fault of the first rounding expected"];
            if (!(got.size() == 2 && isPowBox(got[0]) && got[1] == errorBox(kInvalidOp)))
                fault("rounding to 309 or more places did not report the power function's range error",
                      where + " (praezision " + std::to_string(praezision_) + "): boxes " + describe(got));
        }
        // With 309 places or more the very first rounding fails.
        checkWrites(where, 0, !hugePlaces());
        // The load-case part applies only for a list index from 0 to 3; the combo box reports -1
        // when no item is current.
        const int index = list_->currentIndex();
        if (ok) {
            sectionConsistent_ = true;
            // A clean run pins the load inputs and picture to the current case and marks the
            // results as current.
            if (index >= 0 && index < 4) {
                allowedLoads_ = {loadsOfCase(index)};
                allowedCasePictures_ = {pictureOfCase(index)};
                loadConsistent_ = true;
            }
        } else {
            sectionConsistent_ = loadConsistent_ = false;
            // The fault may come before or after the load case set its picture and inputs.
            if (index >= 0 && index < 4) {
                // After a fault both the old and the new load state are allowed; checkInputStates
                // and checkPictures then narrow the lists to what the window shows.
                allowedLoads_.push_back(loadsOfCase(index));
                allowedCasePictures_.push_back(pictureOfCase(index));
            }
        }
    }

    // The result fields one handler wrote, in order: each at most once, in the order of
    // the recalculation, from `first` on; none when nothing may be written.
    void checkWrites(const std::string &where, std::size_t first, bool allowed)
    {
        // exchange empties writes_, so the next handler starts with a fresh list. Writes 0, 1, 2,
        // 3 pass; 2 then 1, or the same field twice, fail; a list change with first 4 rejects
        // field 0.
        const std::vector<std::size_t> w = std::exchange(writes_, {});
        bool ok = allowed || w.empty();
        for (std::size_t k = 0; ok && k < w.size(); ++k)
            ok = w[k] >= first && (k == 0 || w[k] > w[k - 1]);
        if (!ok) {
            std::string order;
            for (std::size_t r : w)
                order += std::string(" ") + kResults[r].name;
            fault("result fields written out of order or where nothing may be written",
                  where + ": wrote" + order);
        }
    }

    // 10 to this many places, or to minus as many, lies beyond the double range.
    bool hugePlaces() const { return praezision_ >= 309 || praezision_ <= -309; }

    // The power function's own report; which window owns it is the platform's business.
    bool isPowBox(const BoxRequest &b) const
    {
        // Any other title, text or icon means the box is not the power report. Which window owns
        // the box is not checked.
        return b.title == powTitle_ && b.text == kPowOverflow && b.icon == BoxIcon::Error;
    }

    void checkMessageSet(const std::vector<BoxRequest> &got, const std::string &where)
    {
        for (const BoxRequest &b : got) {
            // Each box must be one of the three arithmetic error boxes or the power report; the
            // callers judge count and order.
            const bool arithmetic =
                b == errorBox(kZeroDivide) || b == errorBox(kInvalidOp) || b == errorBox(kOverflow);
            const bool pow = isPowBox(b);
            if (!arithmetic && !pow)
                fault("box with a message the program does not have", where + ": " + describe(got));
        }
    }

    // The boxes of one recalculation that rounds at least one value: none, one
    // arithmetic fault, or the power function's report followed by the invalid
    // operation it leads to. Returns whether it ran without a fault.
    bool recalculationBoxes(const std::vector<BoxRequest> &got, const std::string &where)
    {
        checkMessageSet(got, where);
        std::ostringstream ctx;
        ctx << where << " (praezision " << praezision_ << "): boxes " << describe(got);
        // Allowed sets are none, one box that is not the power report, or exactly the power report
        // followed by the invalid operation. Three boxes, two arithmetic boxes or a lone power
        // report fail.
        if (got.size() > 2 || (got.size() == 2 && !(isPowBox(got[0]) && got[1] == errorBox(kInvalidOp))) ||
            (got.size() == 1 && isPowBox(got[0])))
            fault("recalculation went on after a fault or showed a stray power report", ctx.str());
        // The power report may only come from raising 10 to 309 or more places, or to minus as
        // many.
        for (const BoxRequest &b : got)
            if (isPowBox(b) && !hugePlaces())
                fault("power function report with fewer than 309 places", ctx.str());
        // With that many places, every recalculation must report something.
        if (hugePlaces() && got.empty())
            fault("rounding to 309 or more places raised nothing", ctx.str());
        ++seen_[got.empty() ? "recalculation without fault" : "recalculation with fault"];
        for (const BoxRequest &b : got)
            ++seen_["box " + b.text];
        // The caller uses this to decide whether the shown results may be compared with the
        // record.
        return got.empty();
    }

    // Runs for each radio button that becomes checked, by click or by arrow key.
    void shapeChecked(int shape)
    {
        const std::vector<BoxRequest> got = boxes.take();
        // toggled(true) for the shape already checked means its handler ran a second time.
        if (shape == shape_)
            fault("handler of the checked shape ran again", "shape " + std::to_string(shape));
        shape_ = shape;
        ++seen_[byKeyboard_ ? "shape checked by an arrow key" : "shape checked by a click"];
        // A shape check enables both load inputs until a load case runs, so only that pair is
        // allowed before the recalculation narrows it.
        allowedLoads_ = {kBothLoads};
        fullRecalculation(got, "click on shape " + std::to_string(shape));
    }

    void listChanged(const char *how)
    {
        const std::vector<BoxRequest> got = boxes.take();
        // Once the list has been touched, the frame of the load-case picture must stay visible,
        // see checkState.
        listTouched_ = true;
        const int index = list_->currentIndex();
        const std::string where = std::string("load-case list ") + how + ", index " + std::to_string(index);
        ++seen_[std::string("list ") + how];
        // Typing into the list can leave no current item; then nothing may be computed.
        if (index < 0 || index >= 4) {
            if (!got.empty())
                fault("box from the list without a load case", where + ": " + describe(got));
            checkWrites(where, 0, false);
            return;
        }
        // Only the four load-case fields, and none when the first rounding fails.
        checkWrites(where, 4, !hugePlaces());
        // The load case shows its picture and sets both load inputs before it computes anything.
        allowedLoads_ = {loadsOfCase(index)};
        allowedCasePictures_ = {pictureOfCase(index)};
        // Only the load-case half ran, so only loadConsistent_ follows its boxes;
        // sectionConsistent_ keeps its value.
        loadConsistent_ = recalculationBoxes(got, where);
    }

    void resultWritten(std::size_t r)
    {
        const QString text = results_[r]->text();
        const std::string t = text.toStdString();
        // Recorded before any check, so the handler's write order is seen even when this write is
        // reported.
        writes_.push_back(r);
        if (!resultsMayChange_)
            fault("result written outside a recalculation",
                  std::string(kResults[r].name) + " became " + show(t));
        // The text is later parsed with the separator in force when it was written, since a later
        // switch leaves old results as they were.
        writtenWith_[r] = separator_;
        if (!session::matchesGeneralFormat(t, separator_) || text.contains("inf", Qt::CaseInsensitive) ||
            text.contains("nan", Qt::CaseInsensitive))
            fault("result not in the general number format", std::string(kResults[r].name) + " written as " +
                                                                 show(t) + " with separator '" + separator_ +
                                                                 "'");
    }

    // ---- the state after every action ----

    void checkState()
    {
        // Writes or boxes left after an action came from code that ran outside every observed
        // handler.
        if (!writes_.empty())
            checkWrites("outside any handler", 0, false);
        if (!boxes.boxes.empty()) {
            fault("box outside any handler", describe(boxes.boxes));
            boxes.take();
        }
        // A destroyed widget ends the check early, because every check below dereferences these
        // pointers.
        for (const auto &p : inputs_)
            if (!p)
                return fault("widget destroyed", "an input");
        for (const auto &p : results_)
            if (!p)
                return fault("widget destroyed", "a result field");
        for (const auto &p : radios_)
            if (!p)
                return fault("widget destroyed", "a radio button");
        if (!list_ || !german_ || !english_ || !bevel2_)
            return fault("widget destroyed", "list, menu item or frame");

        // shapes and the list
        for (int s = 1; s <= 12; ++s)
            if (radios_[static_cast<std::size_t>(s - 1)]->isChecked() != (s == shape_))
                fault("checked shape",
                      "RadioButton" + std::to_string(s) + " checked " +
                          std::to_string(radios_[static_cast<std::size_t>(s - 1)]->isChecked()) +
                          ", model shape " + std::to_string(shape_));
        // The list is enabled exactly while a shape is checked.
        if (list_->isEnabled() != (shape_ != 0))
            fault("list enabled", "enabled " + std::to_string(list_->isEnabled()));
        bool itemsOk = list_->count() == 4;
        for (int k = 0; itemsOk && k < 4; ++k)
            itemsOk = list_->itemText(k) == QLatin1String(kListItems[static_cast<std::size_t>(k)]);
        if (!itemsOk)
            fault("list items changed", "count " + std::to_string(list_->count()));
        // The frame must stay hidden until the list has been touched and be shown from then on, so
        // hidden equal to listTouched_ is the fault.
        if (bevel2_->isHidden() == listTouched_)
            fault("frame of the load-case picture", "hidden " + std::to_string(bevel2_->isHidden()));

        // The first three of these narrow their expectation to what the window shows after
        // checking, so a single deviation is reported once rather than after every action.
        checkPictures();
        checkInputStates();
        checkMembers();
        checkResults();
    }

    // Which picture of the list a label shows: -1 for none, -2 for none of the list.
    int shownPicture(const QLabel *label) const
    {
        // Converting to one format lets QImage equality compare pixels however the pixmap was
        // stored.
        const QPixmap p = label->pixmap();
        if (p.isNull())
            return -1;
        const QImage img = p.toImage().convertToFormat(QImage::Format_RGB32);
        for (int k = 0; k < 17; ++k)
            if (img == pictures_[static_cast<std::size_t>(k)])
                return k;
        // -2 means an image is shown but matches none of the seventeen.
        return -2;
    }

    void checkPictures()
    {
        // Only a new pixmap or a new expectation needs a look at the pixels.
        if (image1_->pixmap().cacheKey() != image1Seen_ || shape_ != image1Shape_) {
            // Remembers the pixmap and shape just checked; the pixel comparison is repeated only
            // when either one changes.
            image1Seen_ = image1_->pixmap().cacheKey();
            image1Shape_ = shape_;
            const int shown = shownPicture(image1_);
            // The label must show the list picture whose index equals the checked shape number.
            if (shown != shape_)
                fault("shape picture", "Image1 shows picture " + std::to_string(shown) + " with shape " +
                                           std::to_string(shape_));
        }
        // Checked again when the pixmap changed or the allowed set is no longer the single picture
        // last accepted.
        if (image2_->pixmap().cacheKey() != image2Seen_ ||
            allowedCasePictures_ != std::vector<int>{image2Picture_}) {
            image2Seen_ = image2_->pixmap().cacheKey();
            const int shown = shownPicture(image2_);
            if (std::find(allowedCasePictures_.begin(), allowedCasePictures_.end(), shown) ==
                allowedCasePictures_.end()) {
                std::string allowed;
                for (int k : allowedCasePictures_)
                    allowed += ' ' + std::to_string(k);
                fault("load-case picture", "Image2 shows picture " + std::to_string(shown) +
                                               ", expected one of" + allowed + " (list index " +
                                               std::to_string(list_->currentIndex()) + ")");
            }
            // The accepted picture becomes the only one allowed, so a later change without a new
            // expectation is caught through the cache key.
            allowedCasePictures_ = {shown};
            image2Picture_ = shown;
        }
    }

    void checkInputStates()
    {
        // The actual pair of load input states, matched against every pair allowed since the last
        // check.
        const LoadPair actualLoads{inputs_[kStreckenlast]->isEnabled(), inputs_[kPunktlast]->isEnabled()};
        bool loadsAllowed = false;
        for (const LoadPair &p : allowedLoads_)
            loadsAllowed = loadsAllowed || p == actualLoads;
        for (std::size_t i = 0; i < kInputCount; ++i) {
            bool want = false;
            // Without a shape only the precision is enabled. With a shape, the eight dimension
            // inputs follow the shape's uses table, the two load inputs follow the load case, and
            // the material, length and precision inputs are enabled.
            if (shape_ == 0)
                want = i == kPraezision;
            else if (i < 8)
                want = kShapes[static_cast<std::size_t>(shape_ - 1)].uses[i];
            else if (i == kStreckenlast)
                want = loadsAllowed ? actualLoads.first : allowedLoads_.back().first;
            else if (i == kPunktlast)
                want = loadsAllowed ? actualLoads.second : allowedLoads_.back().second;
            else
                want = true;
            const bool enabled = inputs_[i]->isEnabled();
            const QColor color = editColor(inputs_[i]);
            // Colour and enabled state must agree: clWindow when enabled, clInactiveBorder when
            // disabled.
            const QColor wantColor = want ? colors::clWindow : colors::clInactiveBorder;
            if (enabled != want || color != wantColor) {
                std::ostringstream d;
                d << kInputNames[i] << ": enabled " << enabled << " colour " << color.name().toStdString()
                  << ", expected enabled " << want << " colour " << wantColor.name().toStdString()
                  << " (shape " << shape_ << ", list index " << list_->currentIndex() << ")";
                fault("input enabled state or colour", d.str());
            }
        }
        // Only a pair outside every allowed one is reported; the expected states above then use
        // the most recent allowed pair.
        if (shape_ != 0 && !loadsAllowed) {
            std::ostringstream d;
            d << "distributed " << actualLoads.first << " point " << actualLoads.second << " (shape "
              << shape_ << ", list index " << list_->currentIndex() << ")";
            fault("load inputs do not follow the load case", d.str());
        }
        // From here on, the model expects the load inputs to stay as they are until an action
        // allows a change.
        allowedLoads_ = {actualLoads};
    }

    void checkMembers()
    {
        // Bit equality: even a rounding step in a recalculation must leave every input member as
        // it was last taken.
        for (std::size_t i = 0; i < kMembers.size(); ++i)
            if (!bitEqual(form->Profil1.*kMembers[i], values_[i])) {
                std::ostringstream d;
                d.precision(17);
                d << kInputNames[i] << ": member " << form->Profil1.*kMembers[i] << ", last taken "
                  << values_[i];
                fault("member differs from the last number taken", d.str());
                values_[i] = form->Profil1.*kMembers[i];
            }
        if (praezisionOf() != praezision_) {
            fault("member differs from the last number taken",
                  "praezision " + std::to_string(praezisionOf()) + ", last taken " +
                      std::to_string(praezision_));
            praezision_ = praezisionOf();
        }
        // The whole record is passed, and no member may be infinite or NaN after any action.
        if (const testing::AssertionResult finite = allFinite(form->Profil1); !finite)
            fault("record holds inf or nan", finite.message());
    }

    // A shown value is the member rounded to praezision places (within half a unit of the
    // last place, and a whole number of such units) and then to fifteen significant digits.
    static bool showsRounded(double shown, double value, std::int32_t places)
    {
        // One step of the last place: 0.01 for 2 places, 100 for -2.
        const long double unit = std::pow(10.0L, static_cast<long double>(-places));
        const long double diff = std::fabs(static_cast<long double>(shown) - value);
        const long double scale =
            std::max(std::fabs(static_cast<long double>(shown)), std::fabs(static_cast<long double>(value)));
        // With 2 places, a member of 3.14159 shown as 3.14 differs by 0.00159, within half a unit,
        // 0.005. The two small terms allow for long double error and for the final rounding to
        // fifteen significant digits.
        if (diff > unit * 0.5L * (1 + 1e-12L) + scale * 1e-14L)
            return false;
        // With 2 places, 3.14 is 314 units, a whole number. The test is skipped for negative
        // places, and when the count is too large for whole units to show in a double.
        const long double units = shown / unit;
        if (places >= 0 && std::fabs(units) < 1e12L)
            return std::fabs(units - std::round(units)) <= 1e-3L;
        return true;
    }

    void checkResults()
    {
        const int index = list_->currentIndex();
        for (std::size_t r = 0; r < kResults.size(); ++r) {
            QLineEdit *field = results_[r];
            if (!field->isReadOnly())
                fault("result field editable", kResults[r].name);
            const QString text = field->text();
            // Section fields are current after a clean recalculation. Load-case fields also need a
            // load case to be selected.
            const bool current =
                kResults[r].section ? sectionConsistent_ : (loadConsistent_ && index >= 0 && index < 4);
            // An empty field is fine until a recalculation has run; after a clean one with a
            // shape, every current field must show something.
            if (text.isEmpty()) {
                if (current && shape_ != 0)
                    fault("result field empty after a recalculation", kResults[r].name);
                continue;
            }
            // writtenWith_ is zero for a field never seen being written, so any text there arrived
            // without textChanged.
            if (!writtenWith_[r]) {
                fault("result written unseen", std::string(kResults[r].name) + " shows " + show(text));
                continue;
            }
            const std::string t = text.toStdString();
            const std::optional<double> shown = session::shownValue(t, writtenWith_[r]);
            if (!shown || text.contains("inf", Qt::CaseInsensitive) ||
                text.contains("nan", Qt::CaseInsensitive)) {
                fault("result not in the general number format",
                      std::string(kResults[r].name) + " shows " + show(t));
                continue;
            }
            // After a fault, or with places beyond the double range, the shown text is checked for
            // its format only.
            if (!current || hugePlaces())
                continue;
            const double value = form->Profil1.*kResults[r].member;
            ++seen_["shown value compared with its member"];
            if (!showsRounded(*shown, value, praezision_)) {
                std::ostringstream d;
                d.precision(17);
                d << kResults[r].name << " shows " << show(t) << " for the member " << value << " with "
                  << praezision_ << " places";
                fault("result does not show its rounded member", d.str());
            }
        }
    }

    // ---- random texts ----

    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
    // Both bounds are inclusive.
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    // Draws an element uniformly and returns a reference to it. c must not be empty, since pick
    // needs n of at least one.
    template <class C> auto oneOf(const C &c) -> decltype(*std::begin(c))
    {
        return *(std::begin(c) + static_cast<std::ptrdiff_t>(pick(std::size(c))));
    }

    // With leadingNonZero the first digit is 1 to 9, so n 3 gives 100 to 999 with no leading zero.
    std::string digits(int n, bool leadingNonZero)
    {
        std::string s;
        for (int k = 0; k < n; ++k)
            s += static_cast<char>('0' + (k == 0 && leadingNonZero ? between(1, 9) : between(0, 9)));
        return s;
    }

    // A text written with '.', shown with the given separator.
    static std::string withSeparator(std::string s, char sep)
    {
        for (char &c : s)
            if (c == '.')
                c = sep;
        return s;
    }

    // One to four digits without a leading zero. In 40% of draws a separator follows with zero to
    // four digits, so "12." can occur. In 15% an exponent from 0 to 12 with an optional sign
    // follows, e.g. "37,5E-4".
    std::string plainNumber(char sep)
    {
        std::string s = digits(between(1, 4), true);
        if (chance(0.4))
            s += sep + digits(between(0, 4), false);
        if (chance(0.15))
            s += std::string(chance(0.5) ? "e" : "E") +
                 (chance(0.4)   ? "-"
                  : chance(0.3) ? "+"
                                : "") +
                 std::to_string(between(0, 12));
        return s;
    }

    // Only '.' and ',' occur, so this is always the one not in force.
    char otherSeparator() const { return separator_ == '.' ? ',' : '.'; }

    // A roll of 0 to 99 picks the kind of text: 30 plain numbers, 8 with the wrong separator, 7
    // zeros, 8 extremes, 9 odd forms, 7 junk, 8 long digit strings and 23 small numbers.
    std::string randomText()
    {
        static const std::vector<std::string> zeros{"0",     "00",  "0.0", "0.",      "000",
                                                    "0.000", "0e0", "0e5", "0e999999"};
        static const std::vector<std::string> extremes{"1e308",
                                                       "1e309",
                                                       "1e400",
                                                       "1e5000",
                                                       "1e-400",
                                                       "9e-324",
                                                       "1.7976931348623157e308",
                                                       "1.8e308",
                                                       "1e4932",
                                                       "1.2e4932",
                                                       "1e-5000",
                                                       "4.9e-324",
                                                       "2.5e-324",
                                                       "1e4931",
                                                       "2e-308",
                                                       "1e-320",
                                                       "1e300",
                                                       "1e150",
                                                       "1e100",
                                                       "99999999999999999999e300"};
        static const std::vector<std::string> shapes{"5 ",
                                                     "5  ",
                                                     "-5",
                                                     "+5",
                                                     " 5",
                                                     "-0",
                                                     "+0",
                                                     " ",
                                                     "  5 ",
                                                     "5 5",
                                                     "1e-",
                                                     "1e+",
                                                     "1e",
                                                     "e5",
                                                     "E5",
                                                     "1E3",
                                                     "1e3 ",
                                                     "1.5e2",
                                                     "2.5e-1",
                                                     "5.",
                                                     "1e-3",
                                                     "3e0",
                                                     "1e+02",
                                                     "1ee2",
                                                     "1e2e",
                                                     "1..5",
                                                     "1.5.",
                                                     "1.,5",
                                                     "1e0000000000000000000000003",
                                                     "1e-99999999999999999999",
                                                     "7e-",
                                                     "/5",
                                                     "(5)",
                                                     "*5",
                                                     ":5",
                                                     "05",
                                                     "0 ",
                                                     "0e",
                                                     "0-",
                                                     "0+",
                                                     "0e-7"};
        static const std::vector<std::string> junk{"abc",
                                                   "12abc",
                                                   "0x10",
                                                   "inf",
                                                   "nan",
                                                   "NaN",
                                                   "INF",
                                                   "Infinity",
                                                   "1_000",
                                                   "1'000",
                                                   "\xC3\xA4",
                                                   "\xC2\xB2",
                                                   "5\xC2\xB2",
                                                   "1\xC3\xA4",
                                                   "\xC2\xBD",
                                                   "\xC3\x9F"
                                                   "5",
                                                   "x",
                                                   "1 000",
                                                   "5\t"};
        const int r = between(0, 99);
        // The zeros, extremes, odd forms, long strings and small fractions use the current
        // separator three times in four.
        const char sep = chance(0.75) ? separator_ : otherSeparator();
        if (r < 30)
            return plainNumber(separator_);
        if (r < 38)
            return plainNumber(otherSeparator());
        if (r < 45)
            return withSeparator(oneOf(zeros), sep);
        if (r < 53)
            return withSeparator(oneOf(extremes), sep);
        if (r < 62)
            return withSeparator(oneOf(shapes), sep);
        if (r < 69) {
            std::string j = oneOf(junk);
            return j == "5\t" ? "5" : j; // a tab would move the focus, not enter text
        }
        if (r < 77) {
            // Sixteen to sixty digits, more than fifteen significant ones. In 80% of draws the
            // first digit is non-zero; half get a separator at any place, and 40% get an exponent
            // up to 400.
            std::string s = digits(between(16, 60), chance(0.8));
            if (chance(0.5))
                s.insert(pick(s.size() + 1), 1, sep);
            if (chance(0.4))
                s += "e" + std::string(chance(0.5) ? "-" : "") + std::to_string(between(0, 400));
            return s;
        }
        // For example "237", or "42,05" while ',' is in force.
        return std::to_string(between(1, 400)) + (chance(0.3) ? sep + digits(between(1, 3), false) : "");
    }

    std::string fewCharacters()
    {
        // The digits 0, 1 and 5 appear twice, so they are drawn more often than other characters.
        static const std::vector<std::string> alphabet{"0", "1", "2", "3", "4", "5",        "6",       "7",
                                                       "8", "9", "0", "1", "5", ".",        ",",       "e",
                                                       "E", "-", "+", " ", "a", "\xC3\xA4", "\xC2\xB2"};
        std::string s;
        // One to three pieces, typed at a cursor or over a selection to make partial edits.
        for (int k = between(1, 3); k > 0; --k)
            s += oneOf(alphabet);
        return s;
    }

    std::string precisionText()
    {
        // Values next to the double's exponent limit (307 to 310), fifteen and sixteen digits, and
        // the negative bounds.
        static const std::vector<int> special{0,   1,   4,   15,  16,  20,  21,  300,
                                              307, 308, 309, 310, 400, -20, -309};
        int n = 0;
        const int r = between(0, 99);
        // 30% anywhere from -400 to 400, 25% from -25 to 25, 20% special values and 25% from 0 to
        // 10.
        if (r < 30)
            n = between(-400, 400);
        else if (r < 55)
            n = between(-25, 25);
        else if (r < 75)
            n = oneOf(special);
        else
            n = between(0, 10);
        std::string s = std::to_string(n);
        // A few positive counts are instead written in exponent form, e.g. "12e0", which must
        // store 12.
        if (chance(0.1))
            s += std::string(1, separator_) + digits(1, false); // truncated toward zero
        else if (chance(0.05) && n > 0)
            s = std::to_string(n) + "e0";
        return s;
    }

    // ---- actions ----

    QLineEdit *enabledInput()
    {
        // oneOf needs a non-empty list; the precision input, which checkInputStates requires to be
        // enabled in every state, keeps the list from being empty.
        std::vector<std::size_t> enabled;
        for (std::size_t i = 0; i < kInputCount; ++i)
            if (inputs_[i]->isEnabled())
                enabled.push_back(i);
        return inputs_[oneOf(enabled)];
    }

    std::string nameOf(const QLineEdit *e) const { return e->objectName().toStdString(); }

    void placeCursor(QLineEdit *e, std::string &what)
    {
        // QString size counts UTF-16 units, the same units QLineEdit positions use.
        const int len = static_cast<int>(e->text().size());
        if (chance(0.25) && len > 0) {
            // start runs from 0 to len-1 and count from 1 to len-start, so the selection always
            // lies inside the text; for "80", start 1 allows only count 1.
            const int start = between(0, len - 1);
            const int count = between(1, len - start);
            e->setSelection(start, count);
            what += " selecting " + std::to_string(start) + "+" + std::to_string(count);
        } else {
            const int pos = between(0, len);
            e->setCursorPosition(pos);
            what += " at " + std::to_string(pos);
        }
    }

    // actingOn_ is set before focus and keys, so inputChanged accepts the changes of this action;
    // oneAction clears it afterwards.
    void beginOn(QLineEdit *e, std::string what)
    {
        what += " in " + nameOf(e) + " (was " + show(e->text()) + ")";
        note(what);
        actingOn_ = e;
        e->setFocus();
    }

    void actType(bool whole)
    {
        QLineEdit *e = enabledInput();
        const std::string t = whole ? randomText() : fewCharacters();
        std::string what = "type " + show(t);
        // 60% of whole texts replace the field's content; the rest are typed at a cursor or over a
        // selection.
        const bool clear = whole && chance(0.6);
        if (clear) {
            what += " after select-all+Backspace";
        } else {
            placeCursor(e, what);
        }
        beginOn(e, what);
        if (clear) {
            // Select all and Backspace first give an empty text, which is ignored, before the new
            // text is typed.
            e->selectAll();
            QTest::keyClick(e, Qt::Key_Backspace);
        }
        typeText(e, QString::fromUtf8(t.c_str()));
    }

    void actDelete()
    {
        QLineEdit *e = enabledInput();
        // Kinds 0 and 1 press Backspace or Delete one to four times at a random place, 2 clears
        // the field, and 3 cuts at the cursor or selection, which removes nothing without a
        // selection.
        const int kind = between(0, 3);
        std::string what;
        int count = 1;
        if (kind == 0) {
            count = between(1, 4);
            what = std::to_string(count) + " x Backspace";
            placeCursor(e, what);
        } else if (kind == 1) {
            count = between(1, 4);
            what = std::to_string(count) + " x Delete";
            placeCursor(e, what);
        } else if (kind == 2) {
            what = "select-all + Delete";
        } else {
            what = "cut (Ctrl+X)";
            placeCursor(e, what);
        }
        beginOn(e, what);
        if (kind == 2) {
            e->selectAll();
            QTest::keyClick(e, Qt::Key_Delete);
        } else if (kind == 3) {
            QTest::keyClick(e, Qt::Key_X, Qt::ControlModifier);
        } else {
            for (int k = 0; k < count; ++k)
                QTest::keyClick(e, kind == 0 ? Qt::Key_Backspace : Qt::Key_Delete);
        }
    }

    void actPaste()
    {
        QLineEdit *e = enabledInput();
        std::string t = randomText();
        if (chance(0.05))
            t = chance(0.5) ? "\xE2\x82\xAC"
                              "5"
                            : "\xE2\x88\x92"
                              "5"; // euro sign, minus sign
        // Kind 0 inserts over the whole text, 1 pastes the clipboard over it, 2 presses Ctrl+V at
        // a cursor or selection, and 3 inserts there.
        const int kind = between(0, 3);
        std::string what = "paste " + show(t);
        if (kind == 0)
            what += " over all (insert)";
        else if (kind == 1)
            what += " over all (clipboard)";
        else if (kind == 2)
            what += " by Ctrl+V";
        else
            what += " (insert)";
        if (kind >= 2)
            placeCursor(e, what);
        beginOn(e, what);
        const QString text = QString::fromUtf8(t.c_str());
        if (kind <= 1)
            e->selectAll();
        if (kind == 0 || kind == 3) {
            e->insert(text);
        } else {
            QGuiApplication::clipboard()->setText(text);
            if (kind == 1)
                e->paste();
            else
                QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        }
    }

    void actUndo()
    {
        QLineEdit *e = enabledInput();
        // Redo in 30% of draws; both use the line edit's own history, so the text may return to an
        // earlier value.
        const bool redo = chance(0.3);
        beginOn(e, redo ? "redo (Ctrl+Y)" : "undo (Ctrl+Z)");
        QTest::keyClick(e, redo ? Qt::Key_Y : Qt::Key_Z, Qt::ControlModifier);
    }

    void actPrecision()
    {
        QLineEdit *e = inputs_[kPraezision];
        // The precision input must be enabled in every state, so a disabled one is reported and
        // the action is skipped.
        if (!e->isEnabled())
            return fault("input enabled state or colour", "EditPraezision disabled");
        const std::string t = precisionText();
        const bool paste = chance(0.3);
        beginOn(e, (paste ? "paste precision " : "type precision ") + show(t));
        // The whole content is replaced, either by insert over the selection or by Backspace and
        // typing key by key; typing "300" passes through "3" and "30" on the way.
        e->selectAll();
        if (paste) {
            e->insert(QString::fromStdString(t));
        } else {
            QTest::keyClick(e, Qt::Key_Backspace);
            typeText(e, QString::fromStdString(t));
        }
    }

    // Arrow keys on the checked radio button move the check within the group.
    void actShapeByKeyboard()
    {
        // Without a checked shape there is no button to move from, so a click is made instead.
        if (shape_ == 0)
            return actShape();
        static const std::array<Qt::Key, 4> keys{Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right};
        const Qt::Key key = oneOf(keys);
        note("arrow key " + std::to_string(static_cast<int>(key)) + " on shape " + std::to_string(shape_));
        QRadioButton *b = radios_[static_cast<std::size_t>(shape_ - 1)];
        b->setFocus();
        // Set only around the key, so shapeChecked can count keyboard checks apart from clicks.
        byKeyboard_ = true;
        QTest::keyClick(b, key);
        byKeyboard_ = false;
    }

    void actShape()
    {
        // Clicking the shape already checked emits no toggled signal, so no handler runs again.
        const int s = between(1, 12);
        note("click shape " + std::to_string(s));
        radios_[static_cast<std::size_t>(s - 1)]->click();
    }

    void actChooseCase()
    {
        if (!list_->isEnabled())
            return;
        const int k = between(0, 3);
        note("choose load case index " + std::to_string(k));
        // setCurrentIndex alone does not emit activated, which Qt sends for user choices only, so
        // the signal is emitted here to reach the window's handler and listChanged.
        list_->setCurrentIndex(k);
        emit list_->activated(k);
        if (list_->lineEdit()->text() != QLatin1String(kListItems[static_cast<std::size_t>(k)]))
            fault("chosen item not shown in the list", show(list_->lineEdit()->text()));
    }

    void actTypeIntoList()
    {
        if (!list_->isEnabled())
            return;
        static const std::vector<std::string> texts{"x", "L", "Loading Case 2", "1", "\xC3\xA4", " "};
        QLineEdit *e = list_->lineEdit();
        // Kinds 0 to 5 type a short text, 6 to 8 press Backspace, 9 presses Enter, and 10 and 11
        // press Down or Up. Kinds 12 and 13 type an item name and Enter, except that 13 in half
        // its draws does undo or pastes "x" instead.
        const int kind = between(0, 13);
        if (kind >= 10 && kind < 12) {
            const bool down = kind == 10;
            note(std::string(down ? "Down" : "Up") + " key in the list (index " +
                 std::to_string(list_->currentIndex()) + ")");
            QTest::keyClick(e, down ? Qt::Key_Down : Qt::Key_Up);
            return;
        }
        if (kind == 13 && chance(0.5)) {
            const bool undo = chance(0.5);
            note(undo ? "undo (Ctrl+Z) in the list" : "paste \"x\" by Ctrl+V in the list");
            if (!undo)
                QGuiApplication::clipboard()->setText(QStringLiteral("x"));
            QTest::keyClick(e, undo ? Qt::Key_Z : Qt::Key_V, Qt::ControlModifier);
            return;
        }
        if (kind >= 12) {
            // Mostly an exact item name; the lower-case variant matches no item exactly.
            const std::string t = chance(0.8) ? oneOf(kListItems) : "loading case 3";
            note("select all, type " + show(t) + " and Enter in the list");
            e->selectAll();
            typeText(e, QString::fromStdString(t));
            QTest::keyClick(e, Qt::Key_Return);
            return;
        }
        if (kind < 6) {
            const std::string t = oneOf(texts);
            note("type " + show(t) + " into the list (was " + show(e->text()) + ")");
            typeText(e, QString::fromUtf8(t.c_str()));
        } else if (kind < 9) {
            note("Backspace in the list (was " + show(e->text()) + ")");
            QTest::keyClick(e, Qt::Key_Backspace);
        } else {
            note("Enter in the list (was " + show(e->text()) + ")");
            QTest::keyClick(e, Qt::Key_Return);
        }
    }

    void actLanguage()
    {
        const bool deutsch = chance(0.5);
        // A language switch must not recalculate, so any result write during it is reported;
        // oneAction allows writes again afterwards.
        resultsMayChange_ = false;
        note(deutsch ? "menu Deutsch" : "menu English");
        // Only the texts may change on a switch; the load case must stay the same.
        const int indexBefore = list_->currentIndex();
        (deutsch ? german_ : english_)->trigger();
        // After a switch the list's line edit shows the prompt, and shape 1 shows its caption, in
        // the chosen language.
        const QString prompt =
            deutsch ? QString::fromUtf8("Lastf\xC3\xA4lle") : QStringLiteral("Loading Cases");
        const QString rod = deutsch ? QStringLiteral("Vollstab") : QStringLiteral("Rod");
        if (list_->lineEdit()->text() != prompt || radios_[0]->text() != rod)
            fault("language switch", "list shows " + show(list_->lineEdit()->text()) + ", shape 1 reads " +
                                         show(radios_[0]->text()));
        if (list_->currentIndex() != indexBefore)
            fault("language switch changed the load case",
                  std::to_string(indexBefore) + " -> " + std::to_string(list_->currentIndex()));
    }

    void switchSeparator()
    {
        const char next = otherSeparator();
        resultsMayChange_ = false;
        // Reset first, so the previous override is destroyed before the new one is built.
        separatorOverride_.reset();
        separatorOverride_.emplace(next);
        // Events run while writes are forbidden, so any result write caused by the new setting
        // alone is reported.
        QApplication::processEvents(); // nothing may react to the new setting by itself
        resultsMayChange_ = true;
        // Later input texts are judged with the new separator; results keep the one they were
        // written with.
        separator_ = next;
        note(std::string("decimal separator now '") + next + "'");
    }

    void oneAction()
    {
        // Out of 100: 20 whole texts, 13 few characters, 12 deletions, 12 pastes, 3 undo or redo,
        // 11 precisions, 7 shape clicks, 2 arrow keys, 7 load-case choices, 4 list edits and 9
        // language switches.
        const int r = between(0, 99);
        if (r < 20)
            actType(true);
        else if (r < 33)
            actType(false);
        else if (r < 45)
            actDelete();
        else if (r < 57)
            actPaste();
        else if (r < 60)
            actUndo();
        else if (r < 71)
            actPrecision();
        else if (r < 78)
            actShape();
        else if (r < 80)
            actShapeByKeyboard();
        else if (r < 87)
            actChooseCase();
        else if (r < 91)
            actTypeIntoList();
        else
            actLanguage();
        // Cleared after each action, so any later change to an input counts as one made by the
        // program.
        actingOn_ = nullptr;
        resultsMayChange_ = true;
    }

    // The window still answers: a shape, a sane precision and a new length are taken.
    void probeUsable()
    {
        // Without a shape nothing is computed, so shape 3 is checked first to give the mass field
        // a value.
        if (shape_ == 0) {
            note("probe: click shape 3");
            radios_[2]->click();
        }
        QLineEdit *p = inputs_[kPraezision];
        note("probe: paste 6 into EditPraezision");
        // actingOn_ marks the probe's edits as the session's own, so inputChanged checks them like
        // any other action.
        actingOn_ = p;
        p->selectAll();
        p->insert(QStringLiteral("6"));
        QLineEdit *l = inputs_[12];
        note("probe: paste 1234 into EditLaenge");
        actingOn_ = l;
        l->selectAll();
        l->insert(QStringLiteral("1234"));
        actingOn_ = nullptr;
        // Six places and a length of 1234 are plain values, so both must be stored exactly
        // whatever happened before.
        EXPECT_EQ(form->Profil1.praezision, 6);
        EXPECT_EQ(form->Profil1.laenge, 1234.0);
        // results_[1] is EditMasse, one of the section results.
        EXPECT_FALSE(results_[1]->text().isEmpty()); // the mass of the checked shape is shown
        checkState();
    }

    std::uint64_t seed_ = 0;
    std::mt19937_64 rng_;
    std::string powTitle_;
    // Number of the current action, 0 during SetUp, printed with each first report.
    long action_ = 0;

    // QPointer turns null when its widget is destroyed, which checkState then reports instead of
    // dereferencing.
    std::array<QPointer<QLineEdit>, kInputCount> inputs_;
    std::array<QPointer<QLineEdit>, 8> results_;
    std::array<QPointer<QRadioButton>, 12> radios_;
    QPointer<QComboBox> list_;
    QPointer<QAction> german_, english_;
    QPointer<QWidget> bevel2_;
    QPointer<QLabel> image1_, image2_;
    std::array<QImage, 17> pictures_; // the picture list by index, to tell which one is shown
    // Pixmap cache keys and the shape and picture expected at the last check. The initial -1 and
    // -3 match no expectation, so the first checkState compares pixels.
    qint64 image1Seen_ = 0, image2Seen_ = 0;
    int image1Shape_ = -1, image2Picture_ = -3;

    // the model
    std::array<double, kInputCount - 1> values_{};
    // The model's precision, compared with Profil1.praezision.
    std::int32_t praezision_ = 0;
    // The checked shape from 1 to 12, or 0 before any shape is checked.
    int shape_ = 0;
    bool listTouched_ = false;
    // The pairs the load inputs may show at the next check: several after a recalculation fault,
    // otherwise one. The list starts with both inputs disabled, as without a shape.
    std::vector<LoadPair> allowedLoads_{{false, false}};
    // Holds several entries after a fault, when either the old or the new load-case picture may be
    // shown.
    std::vector<int> allowedCasePictures_{-1}; // -1: no picture yet
    // Whether the section or load-case results reflect the current members and precision; false
    // until a clean recalculation.
    bool sectionConsistent_ = false;
    bool loadConsistent_ = false;
    // The separator each result field was last written with, or 0 if it was never written.
    std::array<char, 8> writtenWith_{};
    // The separator the model reads texts with; switchSeparator alternates it between '.' and ','.
    char separator_ = '.';
    std::optional<ScopedDecimalSeparator> separatorOverride_;
    // The input the current action edits; a text change on any other input is reported.
    QLineEdit *actingOn_ = nullptr;
    bool byKeyboard_ = false;
    std::vector<std::size_t> writes_; // result fields written by the handler now ending
    bool resultsMayChange_ = true;    // false while an action that must not recalculate runs

    // Report counts per kind, which fault uses to report each kind in full only once.
    std::map<std::string, long> faults_;
    std::map<std::string, long> seen_; // what the session exercised, printed at the end
    // The latest forty noted actions.
    std::deque<std::string> log_;
};

TEST_F(RandomSession, ThousandsOfRandomActionsKeepEveryInvariant)
{
    // Unset gives 20000; the value is read as a long with base 0.
    const long actions = envLong("KURVEX_SESSION_ACTIONS", kDefaultActions);
    std::cout << "[ session  ] seed " << seed_ << " (KURVEX_SESSION_SEED), " << actions
              << " actions (KURVEX_SESSION_ACTIONS)" << std::endl;
    const auto start = std::chrono::steady_clock::now();
    // With 20000 actions the separator switches every 20000 / 7 + 1 = 2858 actions, at 2858, 5716
    // and so on up to 17148, six times in all.
    for (action_ = 1; action_ <= actions; ++action_) {
        // The user's regional settings change a few times while the program runs.
        if (action_ % (actions / 7 + 1) == 0)
            switchSeparator();
        oneAction();
        checkState();
        // Every 256 actions, queued events also get to run between actions.
        if (action_ % 256 == 0)
            QApplication::processEvents();
    }
    // After the random actions the window must still take plain input and compute.
    probeUsable();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "[ session  ] " << actions << " actions in " << seconds << " s" << std::endl;
    for (const auto &[what, count] : seen_)
        std::cout << "[ session  ] " << what << ": " << count << std::endl;
    for (const auto &[kind, count] : faults_)
        std::cout << "[ session  ] fault \"" << kind << "\" seen " << count << " time(s)" << std::endl;
}

// The model itself, on the documented examples: a wrong oracle would hide faults.
TEST(SessionModel, AgreesWithTheDocumentedExamples)
{
    using K = Conversion::Kind;
    // Gives the stored value, or nothing for any other outcome, so EXPECT_EQ can compare the
    // result with a double.
    const auto stored = [](const char *t, char sep) {
        const Conversion c = session::convertInput(t, sep);
        return c.kind == K::Stored ? std::optional<double>(c.value) : std::nullopt;
    };
    // "0" alone, and texts starting with a byte below '0', are ignored, unlike "00" or "0." below.
    EXPECT_EQ(session::convertInput("", '.').kind, K::Ignored);
    EXPECT_EQ(session::convertInput("0", '.').kind, K::Ignored);
    for (const char *t : {".5", ",5", "-5", "+5", " 5"})
        EXPECT_EQ(session::convertInput(t, '.').kind, K::Ignored) << t;
    EXPECT_EQ(stored("00", '.'), 0.0);
    EXPECT_EQ(stored("0.0", '.'), 0.0);
    EXPECT_EQ(stored("0.", '.'), 0.0);
    EXPECT_EQ(stored("0.5", '.'), 0.5);
    EXPECT_EQ(stored("5 ", '.'), 5.0);
    EXPECT_EQ(stored("5.", '.'), 5.0);
    EXPECT_EQ(stored("1e3", '.'), 1000.0);
    EXPECT_EQ(stored("1.5e2", '.'), 150.0);
    EXPECT_EQ(stored("2.5e-1", '.'), 0.25);
    // An exponent letter without digits counts as e+0.
    EXPECT_EQ(stored("1e", '.'), 1.0);
    EXPECT_EQ(stored("1e-", '.'), 1.0);
    EXPECT_EQ(stored("1,5", ','), 1.5);
    EXPECT_EQ(stored("0.1", '.'), 0.1);
    // Values too small for a double round to zero or a subnormal and are still stored.
    EXPECT_EQ(stored("1e-400", '.'), 0.0);
    // 9e-324 lies between one and two steps of the smallest subnormal, 4.94e-324, and is nearer
    // two.
    EXPECT_EQ(stored("9e-324", '.'), 2 * 4.9406564584124654e-324);
    for (const char *t : {"1,5", "12abc", "0x10", "e5", "inf", "nan", "1e5000", "1.5.", "\xC3\xA4"})
        EXPECT_EQ(session::convertInput(t, '.').kind, K::NotANumber) << t;
    // With ',' in force, a '.' is an ordinary character and the text is no number.
    EXPECT_EQ(session::convertInput("1.5", ',').kind, K::NotANumber);
    // These are beyond the double range but finite as long double in the model, so they count as
    // overflow rather than as no number.
    for (const char *t : {"1e309", "1e400", "1e4932"})
        EXPECT_EQ(session::convertInput(t, '.').kind, K::Overflow) << t;
    EXPECT_EQ(session::notANumberMessage("abc"), "'abc' is not a valid floating point value.");

    // Fixed notation covers 1e-4 up to fifteen digits; E notation is used outside that range.
    for (const char *t : {"0", "0.0001", "0.05", "100", "1234.5", "-2.5", "0.666666666666667", "5E-5",
                          "1.234E-5", "999999999999999", "1E15", "2.5E20", "0.113", "3.112E-5", "-1E-300"})
        EXPECT_TRUE(session::matchesGeneralFormat(t, '.')) << t;
    EXPECT_TRUE(session::matchesGeneralFormat("0,113", ','));
    // "1E+15" fails on the plus, "1E14" and "5E-4" because fixed notation covers them, and "1.0"
    // and "1.50E20" on the trailing zero. "0.113" is tested with ',' in force.
    for (const char *t :
         {"", "0.113", "inf", "INF", "NAN", "-0", "1E+15", "1e15", "0.00005", "1000000000000000", "1.0",
          "10.", ".5", "0.6666666666666667", "5E-4", "1E14", "1.50E20", "01"})
        EXPECT_FALSE(session::matchesGeneralFormat(t, t == std::string("0.113") ? ',' : '.')) << t;
    EXPECT_EQ(session::shownValue("1,5E-7", ','), 1.5e-7);
}

} // namespace
} // namespace kurvex::test
