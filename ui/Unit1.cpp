// SPDX-License-Identifier: MIT
#include "ui/Unit1.h"

#include "ui_Unit1.h"

#include "calc/Shapes.h"
#include "platform/Extended.h"
#include "platform/Guard.h"
#include "platform/InputRules.h"
#include "platform/MessageBox.h"
#include "platform/NumberText.h"
#include "platform/QtPlatform.h"
#include "ui/Colors.h"
#include "ui/ImageList.h"
#include "ui/LookStyle.h"

#include <QFile>
#include <QFontDatabase>
#include <QLayout>
#include <algorithm>
#include <array>
#include <variant>

namespace kurvex {

namespace {

using Handler = void (TForm1::*)(QObject *);
using Form = Ui::TForm1;

// The fourteen inputs, in the order a shape sets their state.
struct InputRow {
    QLineEdit *Form::*edit;
    Handler handler;
};
constexpr std::array<InputRow, 14> kInputs{{
    {&Form::EditHoehe1, &TForm1::EditHoehe1Change},
    {&Form::EditHoehe2, &TForm1::EditHoehe2Change},
    {&Form::EditBreite1, &TForm1::EditBreite1Change},
    {&Form::EditBreite2, &TForm1::EditBreite2Change},
    {&Form::EditStaerke1, &TForm1::EditStaerke1Change},
    {&Form::EditStaerke2, &TForm1::EditStaerke2Change},
    {&Form::EditDurchmesser1, &TForm1::EditDurchmesser1Change},
    {&Form::EditDurchmesser2, &TForm1::EditDurchmesser2Change},
    {&Form::EditStreckenlast, &TForm1::EditStreckenlastChange},
    {&Form::EditPunktlast, &TForm1::EditPunktlastChange},
    {&Form::EditDichte, &TForm1::EditDichteChange},
    {&Form::EditEmodul, &TForm1::EditEmodulChange},
    {&Form::EditLaenge, &TForm1::EditLaengeChange},
    {&Form::EditPraezision, &TForm1::EditPraezisionChange},
}};
static_assert(kDimensionCount == 8); // the first eight rows: H h B b s t D d, as kDimensions

// The twelve shape buttons in the order of kShapes.
struct ShapeButton {
    QRadioButton *Form::*button;
    Handler handler;
};
constexpr std::array<ShapeButton, kShapes.size()> kShapeButtons{{
    {&Form::RadioButton1, &TForm1::RadioButton1Click},
    {&Form::RadioButton2, &TForm1::RadioButton2Click},
    {&Form::RadioButton3, &TForm1::RadioButton3Click},
    {&Form::RadioButton4, &TForm1::RadioButton4Click},
    {&Form::RadioButton5, &TForm1::RadioButton5Click},
    {&Form::RadioButton6, &TForm1::RadioButton6Click},
    {&Form::RadioButton7, &TForm1::RadioButton7Click},
    {&Form::RadioButton8, &TForm1::RadioButton8Click},
    {&Form::RadioButton9, &TForm1::RadioButton9Click},
    {&Form::RadioButton10, &TForm1::RadioButton10Click},
    {&Form::RadioButton11, &TForm1::RadioButton11Click},
    {&Form::RadioButton12, &TForm1::RadioButton12Click},
}};

// The captions of both languages, in the order they are written. Each row names its
// control by member, so a misspelt or mistyped control does not compile.
template <class Widget> using Control = Widget *Form::*;
using CaptionControl =
    std::variant<Control<QRadioButton>, Control<QLabel>, Control<QGroupBox>, Control<QComboBox>>;
struct CaptionRow {
    CaptionControl control;
    const char *deutsch;
    const char *english;
};
constexpr std::array<CaptionRow, 29> kCaptions{{
    {&Form::RadioButton1, "Vollstab", "Rod"},
    {&Form::RadioButton2, "Rohr", "Tube"},
    {&Form::RadioButton3, "Flachprofil", "Flat Profile"},
    {&Form::RadioButton4, "Rechteckrohr", "rect. Tube"},
    {&Form::RadioButton5, "I-Profil", "I-Profile"},
    {&Form::RadioButton6, "H-Profil", "H-Profile"},
    {&Form::RadioButton7, "U-Profil", "U-Profile"},
    {&Form::RadioButton8, "U-Profil kopf", "U-Profile head"},
    {&Form::RadioButton9, "U-Profil seitlich", "U-Profile side"},
    {&Form::RadioButton10, "Winkel", "Angle"},
    {&Form::RadioButton11, "T-Profil", "T-Profile"},
    {&Form::RadioButton12, "T-Profil kopf", "T-Profile head"},
    {&Form::Label9, "Streckenlast q (N/m)", "Dist.Load q (N/m)"},
    {&Form::Label10, "Punktlast F (N)", "Uni.Load F (N)"},
    {&Form::Label11, "Dichte (g/cm³)", "Density (g/cm³)"},
    {&Form::Label12, "Emodul (MPa)", "E-Modulus (MPa)"},
    {&Form::Label13, "Länge (mm)", "Length (mm)"},
    {&Form::Label14, "Präzision", "Precision"},
    {&Form::GroupBox1, "Profil", "Profiles"},
    {&Form::GroupBox2, "Profil Maße", "Dimensions"},
    {&Form::GroupBox3, "Ergebnis", "Results"},
    {&Form::GroupBox4, "Bedingungen", "Conditions"},
    {&Form::Label15, "Durchbiegung (mm)", "Bending (mm)"},
    {&Form::Label17, "Biegemoment (Nm)", "Flex.Moment (Nm)"},
    {&Form::Label19, "Spannung (MPa)", "Tension (MPa)"},
    {&Form::Label21, "Dehnung (%)", "Elongation (%)"},
    {&Form::Label20, "Masse (kg)", "Mass (kg)"},
    {&Form::Label22, "Fläche (mm²)", "Area (mm²)"},
    {&Form::ComboBox1, "Lastfälle", "Loading Cases"},
}};

// How each kind of control shows its caption.
void setCaption(QAbstractButton *button, const QString &text)
{
    button->setText(text);
}
void setCaption(QLabel *label, const QString &text)
{
    label->setText(text);
    label->adjustSize();
}
void setCaption(QGroupBox *group, const QString &text)
{
    group->setTitle(text);
}
void setCaption(QComboBox *list, const QString &text)
{
    list->setEditText(text);
}

void writeCaptions(Form &ui, bool deutsch)
{
    for (const CaptionRow &row : kCaptions) {
        const QString text = QString::fromUtf8(deutsch ? row.deutsch : row.english);
        std::visit([&](auto control) { setCaption(ui.*control, text); }, row.control);
    }
}

// The values written into the inputs at start, in their order.
struct DefaultRow {
    std::size_t input; // index into kInputs
    double profil::*source;
};
constexpr std::array<DefaultRow, 13> kDefaults{{
    {0, &profil::hoehe1},
    {1, &profil::hoehe2},
    {2, &profil::breite1},
    {3, &profil::breite2},
    {4, &profil::staerke1},
    {5, &profil::staerke2},
    {6, &profil::durchmesser1},
    {7, &profil::durchmesser2},
    {12, &profil::laenge},
    {8, &profil::streckenlast},
    {9, &profil::punktlast},
    {10, &profil::dichte},
    {11, &profil::emodul},
}};
constexpr std::size_t kPraezisionInput = 13;
constexpr double kStartPraezision = 4; // written as text, independent of the record

constexpr int kLabelHeight = 13; // the designed line height, whatever the font's own

// Which picture of the list an image shows, to draw it again for another screen.
constexpr char kPictureIndex[] = "kurvexPicture";

std::string_view view(const QByteArray &text)
{
    return {text.constData(), static_cast<std::size_t>(text.size())};
}

void registerTahoma()
{
    static const bool registered = [] {
        const QString path = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
        return QFile::exists(path) && QFontDatabase::addApplicationFont(path) >= 0;
    }();
    (void)registered;
}

constexpr std::array kColorGroups{QPalette::Active, QPalette::Inactive, QPalette::Disabled};

// "Tahoma" at 11 logical pixels; without it the sans fallback at the same size.
QFont windowFont()
{
    registerTahoma();
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// One colour for a role whatever the edit's state: the old controls had no per-state colours.
void setRoleColor(QLineEdit *edit, QPalette::ColorRole role, const QColor &color)
{
    QPalette pal = edit->palette();
    for (auto group : kColorGroups)
        pal.setColor(group, role, color);
    edit->setPalette(pal);
}

// An input in use is enabled on the window colour; one not in use is disabled on grey.
void setInUse(QLineEdit *edit, bool used)
{
    edit->setEnabled(used);
    setEditColor(edit, used ? colors::clWindow : colors::clInactiveBorder);
}

// A text the program writes is shown from its first character: Qt would leave the cursor
// at the end and scroll the leading digits of a long result out of sight.
void writeText(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
    edit->setCursorPosition(0);
}

} // namespace

void setEditColor(QLineEdit *edit, const QColor &color)
{
    const QPalette &pal = edit->palette();
    if (std::all_of(kColorGroups.begin(), kColorGroups.end(),
                    [&](auto group) { return pal.color(group, QPalette::Base) == color; }))
        return;
    setRoleColor(edit, QPalette::Base, color); // LookStyle fills the flat frame with it
}

QColor editColor(const QLineEdit *edit)
{
    return edit->palette().color(QPalette::Active, QPalette::Base);
}

TForm1::TForm1(QWidget *parent) : TForm1(GetUserDefaultLangID(), parent) {}

TForm1::TForm1(LANGID userLanguage, QWidget *parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::TForm1>()), userLanguage_(userLanguage)
{
    setFont(windowFont()); // before the controls exist, so that each starts with it
    ui->setupUi(this);
    imageList_ = std::make_unique<TImageList>();
    applyLook();
    connectHandlers();
    guarded([this] { FormCreate(this); });
    // Not needed before the window shows, so not before the warning box either.
    setWindowIcon(windowIconPicture());
}

TForm1::~TForm1() = default;

bool TForm1::event(QEvent *event)
{
    // On a screen of another pixel density the pictures are drawn again for it, to stay sharp.
    if (event->type() == QEvent::ScreenChangeInternal)
        for (QLabel *image : {ui->Image1, ui->Image2}) {
            const QVariant index = image->property(kPictureIndex);
            if (index.isValid() && image->pixmap().devicePixelRatio() != image->devicePixelRatioF())
                image->setPixmap(imageList_->GetBitmap(index.toInt(), image->devicePixelRatioF()));
        }
    return QMainWindow::event(event);
}

void TForm1::applyLook()
{
    // Under a user style sheet Qt gives the central widget and the menu bar the application
    // font and stops passing fonts on; so they get the window's font, to pass it on.
    QCoreApplication::setAttribute(Qt::AA_UseStyleSheetPropagationInWidgetStyles);
    ui->ClientArea->setFont(font());
    menuBar()->setFont(font());

    QPalette pal = palette();
    pal.setColor(QPalette::Window, colors::clBtnFace);
    pal.setColor(QPalette::WindowText, colors::clWindowText);
    pal.setColor(QPalette::Disabled, QPalette::Text, colors::clGrayText);
    setPalette(pal);

    // The thin flat frame of the edits and the radio spacing; a child, so it outlives the controls.
    auto *look = new LookStyle;
    look->setParent(this);
    for (QLineEdit *edit : ui->ClientArea->findChildren<QLineEdit *>())
        if (edit->parentWidget() != ui->ComboBox1)
            edit->setStyle(look);
    for (const ShapeButton &row : kShapeButtons)
        (ui.get()->*row.button)->setStyle(look);

    for (const InputRow &row : kInputs) {
        QLineEdit *edit = ui.get()->*row.edit;
        setInUse(edit, edit->isEnabled());
    }
    const std::array<std::pair<QLineEdit *, QColor>, 8> results{{
        {ui->EditDurchbiegung, colors::clBlack},
        {ui->EditBiegemoment, colors::clWindowText},
        {ui->EditSpannung, colors::clWindowText},
        {ui->EditDehnung, colors::clWindowText},
        {ui->EditWiderstandsmoment, colors::clRed},
        {ui->EditTraegheitsmoment, colors::clRed},
        {ui->EditMasse, colors::clRed},
        {ui->EditFlaeche, colors::clRed},
    }};
    for (const auto &[edit, textColor] : results) {
        setEditColor(edit, colors::clInactiveBorder);
        setRoleColor(edit, QPalette::Text, textColor);
    }

    // A bevel is drawn on its parent, under the pictures; as widgets the frames must be
    // stacked below them, or a style that fills frames would hide the pictures.
    ui->Bevel1->lower();
    ui->Bevel2->lower();

    // The shape picture is decoration: it takes no mouse input but must not look disabled.
    ui->Image1->setAttribute(Qt::WA_TransparentForMouseEvents);
    ui->Image2->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Labels fit their captions in any font; they are sized again after every caption write.
    for (QLabel *label : ui->ClientArea->findChildren<QLabel *>()) {
        if (label->text().isEmpty())
            continue; // the two pictures
        label->setMinimumHeight(kLabelHeight);
        label->adjustSize();
    }

    ui->ComboBox1->setCurrentIndex(-1);
    ui->ComboBox1->setEditText(QStringLiteral("Loading Cases"));

    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    ui->ClientArea->setFixedSize(754, 320);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    move(0, 0);
}

void TForm1::connectHandlers()
{
    for (const InputRow &row : kInputs) {
        QLineEdit *edit = ui.get()->*row.edit;
        connect(edit, &QLineEdit::textChanged, this,
                [this, edit, handler = row.handler] { guarded([&] { (this->*handler)(edit); }); });
    }
    for (const ShapeButton &row : kShapeButtons) {
        QRadioButton *button = ui.get()->*row.button;
        connect(button, &QRadioButton::toggled, this, [this, button, handler = row.handler](bool checked) {
            if (checked)
                guarded([&] { (this->*handler)(button); });
        });
    }
    // The user choosing an item or typing into the list; never the program's own writes.
    const auto comboChanged = [this] { guarded([this] { ComboBox1Change(ui->ComboBox1); }); };
    connect(ui->ComboBox1, &QComboBox::activated, this, comboChanged);
    connect(ui->ComboBox1->lineEdit(), &QLineEdit::textEdited, this, comboChanged);
    connect(ui->German1, &QAction::triggered, this,
            [this] { guarded([this] { German1Click(ui->German1); }); });
    connect(ui->English1, &QAction::triggered, this,
            [this] { guarded([this] { English1Click(ui->English1); }); });
}

// ---- start-up ----

void TForm1::FormCreate(QObject *)
{
    if (startsInGerman(userLanguage_)) {
        SpracheDeutsch();
        showBox({kWarningDeutsch.title, kWarningDeutsch.text});
    } else {
        SpracheEnglisch();
        showBox({kWarningEnglish.title, kWarningEnglish.text});
    }
    bildZeigen(ui->Image1, 0);

    const char separator = userDecimalSeparator();
    const auto write = [&](std::size_t input, double value) {
        writeText(ui.get()->*kInputs[input].edit, QString::fromStdString(FloatToStr(value, separator)));
        rethrowPending(); // a failing change handler stops start-up here too
    };
    for (const DefaultRow &row : kDefaults)
        write(row.input, Profil1.*row.source);
    write(kPraezisionInput, kStartPraezision);
}

// ---- inputs ----

void TForm1::eingabeUebernehmen(QLineEdit *edit, double &member)
{
    const QByteArray text = edit->text().toUtf8();
    if (!textTaken(view(text)))
        return;
    member = StrToFloat(view(text), userDecimalSeparator());
    AllesBerechnen();
}

void TForm1::EditHoehe1Change(QObject *)
{
    eingabeUebernehmen(ui->EditHoehe1, Profil1.hoehe1);
}
void TForm1::EditHoehe2Change(QObject *)
{
    eingabeUebernehmen(ui->EditHoehe2, Profil1.hoehe2);
}
void TForm1::EditBreite1Change(QObject *)
{
    eingabeUebernehmen(ui->EditBreite1, Profil1.breite1);
}
void TForm1::EditBreite2Change(QObject *)
{
    eingabeUebernehmen(ui->EditBreite2, Profil1.breite2);
}
void TForm1::EditStaerke1Change(QObject *)
{
    eingabeUebernehmen(ui->EditStaerke1, Profil1.staerke1);
}
void TForm1::EditStaerke2Change(QObject *)
{
    eingabeUebernehmen(ui->EditStaerke2, Profil1.staerke2);
}
void TForm1::EditDurchmesser1Change(QObject *)
{
    eingabeUebernehmen(ui->EditDurchmesser1, Profil1.durchmesser1);
}
void TForm1::EditDurchmesser2Change(QObject *)
{
    eingabeUebernehmen(ui->EditDurchmesser2, Profil1.durchmesser2);
}
void TForm1::EditStreckenlastChange(QObject *)
{
    eingabeUebernehmen(ui->EditStreckenlast, Profil1.streckenlast);
}
void TForm1::EditPunktlastChange(QObject *)
{
    eingabeUebernehmen(ui->EditPunktlast, Profil1.punktlast);
}
void TForm1::EditDichteChange(QObject *)
{
    eingabeUebernehmen(ui->EditDichte, Profil1.dichte);
}
void TForm1::EditEmodulChange(QObject *)
{
    eingabeUebernehmen(ui->EditEmodul, Profil1.emodul);
}
void TForm1::EditLaengeChange(QObject *)
{
    eingabeUebernehmen(ui->EditLaenge, Profil1.laenge);
}

void TForm1::EditPraezisionChange(QObject *)
{
    const QByteArray text = ui->EditPraezision->text().toUtf8();
    if (!textTaken(view(text)))
        return;
    const double places = StrToFloat(view(text), userDecimalSeparator());
    Profil1.praezision = truncToInt32(places);
    AllesBerechnen();
}

// ---- shapes ----

void TForm1::profilGewaehlt(int shape)
{
    const ShapeRow &row = kShapes.at(static_cast<std::size_t>(shape - 1));
    ui->ComboBox1->setEnabled(true);
    bildZeigen(ui->Image1, shape);
    for (std::size_t i = 0; i < kInputs.size(); ++i) {
        const bool used = i < kDimensionCount ? row.uses[i] : true;
        QLineEdit *edit = ui.get()->*kInputs[i].edit;
        setInUse(edit, used);
    }
    AllesBerechnen();
}

void TForm1::RadioButton1Click(QObject *)
{
    profilGewaehlt(1);
}
void TForm1::RadioButton2Click(QObject *)
{
    profilGewaehlt(2);
}
void TForm1::RadioButton3Click(QObject *)
{
    profilGewaehlt(3);
}
void TForm1::RadioButton4Click(QObject *)
{
    profilGewaehlt(4);
}
void TForm1::RadioButton5Click(QObject *)
{
    profilGewaehlt(5);
}
void TForm1::RadioButton6Click(QObject *)
{
    profilGewaehlt(6);
}
void TForm1::RadioButton7Click(QObject *)
{
    profilGewaehlt(7);
}
void TForm1::RadioButton8Click(QObject *)
{
    profilGewaehlt(8);
}
void TForm1::RadioButton9Click(QObject *)
{
    profilGewaehlt(9);
}
void TForm1::RadioButton10Click(QObject *)
{
    profilGewaehlt(10);
}
void TForm1::RadioButton11Click(QObject *)
{
    profilGewaehlt(11);
}
void TForm1::RadioButton12Click(QObject *)
{
    profilGewaehlt(12);
}

// ---- recalculation and display ----

void TForm1::AllesBerechnen()
{
    ProfilBerechnen();
    LastfallBerechnen();
}

void TForm1::ProfilBerechnen()
{
    for (std::size_t shape = 0; shape < kShapes.size(); ++shape) {
        if (!(ui.get()->*kShapeButtons[shape].button)->isChecked())
            continue;
        const std::array<QLineEdit *, 4> fields{ui->EditFlaeche, ui->EditMasse, ui->EditTraegheitsmoment,
                                                ui->EditWiderstandsmoment};
        // Each value is shown before the next is computed, so a fault leaves the later fields as they were.
        computeSection(Profil1, kShapes[shape], [&](Quantity q, double value) {
            ergebnisSchreiben(fields[static_cast<std::size_t>(q)], value);
        });
        return;
    }
}

void TForm1::LastfallBerechnen()
{
    const int index = ui->ComboBox1->currentIndex();
    if (index < 0 || index >= static_cast<int>(kLoadCases.size()))
        return;
    const LoadCaseRow &row = kLoadCases[static_cast<std::size_t>(index)];
    bildZeigen(ui->Image2, row.picture);
    const bool streckenlast = row.load == Load::Streckenlast;
    setInUse(ui->EditStreckenlast, streckenlast);
    setInUse(ui->EditPunktlast, !streckenlast);
    (Profil1.*row.operation)();
    ErgebnisAnzeigen();
}

void TForm1::ErgebnisAnzeigen()
{
    ergebnisSchreiben(ui->EditDurchbiegung, Profil1.durchbiegung);
    ergebnisSchreiben(ui->EditBiegemoment, Profil1.biegemoment);
    ergebnisSchreiben(ui->EditSpannung, Profil1.spannung);
    ergebnisSchreiben(ui->EditDehnung, Profil1.dehnung);
}

void TForm1::ergebnisSchreiben(QLineEdit *field, double value)
{
    writeText(field,
              QString::fromStdString(FloatToStr(Runden(value, Profil1.praezision), userDecimalSeparator())));
}

double TForm1::Runden(double x, std::int32_t n)
{
    return roundToPlaces(x, n);
}

void TForm1::bildZeigen(QLabel *image, int index)
{
    image->clear();
    image->setProperty(kPictureIndex, index);
    image->setPixmap(imageList_->GetBitmap(index, image->devicePixelRatioF()));
}

// ---- load-case list ----

void TForm1::ComboBox1Change(QObject *)
{
    if (!ui->Bevel2->isVisible())
        ui->Bevel2->setVisible(true);
    LastfallBerechnen();
}

// ---- languages ----

void TForm1::SpracheDeutsch()
{
    writeCaptions(*ui, true);
}

void TForm1::SpracheEnglisch()
{
    writeCaptions(*ui, false);
}

void TForm1::German1Click(QObject *)
{
    SpracheDeutsch();
}
void TForm1::English1Click(QObject *)
{
    SpracheEnglisch();
}

} // namespace kurvex
