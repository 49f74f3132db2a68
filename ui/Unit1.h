// SPDX-License-Identifier: MIT
#pragma once
// The one window of the program.
//
// Architecture: the widgets come from Unit1.ui with their designer names and
// geometry; the form class is forward-declared and held in `ui`. The calculation
// record `Profil1` is a value member and is touched only here. Every Qt signal is
// connected to a named handler through guarded(), so an exception ends the handler and
// is shown in the error box, never crossing Qt. Three tables in Unit1.cpp drive the
// repetitive parts: the fourteen inputs, the twelve shapes and the 29 captions.
//
// A recalculation: an input or shape handler -> AllesBerechnen -> ProfilBerechnen
// (four section properties, each rounded and shown before the next is computed) ->
// LastfallBerechnen (picture, load inputs, load case) -> ErgebnisAnzeigen.
#include "calc/Profil.h"
#include "platform/Language.h"

#include <QMainWindow>
#include <cstdint>
#include <memory>

class QLineEdit;
class QLabel;

namespace Ui {
class TForm1;
}

namespace kurvex {

class TImageList;

class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    // Builds the window and runs FormCreate with the user's language.
    explicit TForm1(QWidget *parent = nullptr);
    // The same, with the language identifier given instead of read from the system.
    explicit TForm1(LANGID userLanguage, QWidget *parent = nullptr);
    ~TForm1() override;

    profil Profil1;

    // Event handlers; Sender is not used.
    void FormCreate(QObject *Sender);
    void RadioButton1Click(QObject *Sender);
    void RadioButton2Click(QObject *Sender);
    void RadioButton3Click(QObject *Sender);
    void RadioButton4Click(QObject *Sender);
    void RadioButton5Click(QObject *Sender);
    void RadioButton6Click(QObject *Sender);
    void RadioButton7Click(QObject *Sender);
    void RadioButton8Click(QObject *Sender);
    void RadioButton9Click(QObject *Sender);
    void RadioButton10Click(QObject *Sender);
    void RadioButton11Click(QObject *Sender);
    void RadioButton12Click(QObject *Sender);
    void EditHoehe1Change(QObject *Sender);
    void EditHoehe2Change(QObject *Sender);
    void EditBreite1Change(QObject *Sender);
    void EditBreite2Change(QObject *Sender);
    void EditStaerke1Change(QObject *Sender);
    void EditStaerke2Change(QObject *Sender);
    void EditDurchmesser1Change(QObject *Sender);
    void EditDurchmesser2Change(QObject *Sender);
    void EditStreckenlastChange(QObject *Sender);
    void EditPunktlastChange(QObject *Sender);
    void EditDichteChange(QObject *Sender);
    void EditEmodulChange(QObject *Sender);
    void EditLaengeChange(QObject *Sender);
    void EditPraezisionChange(QObject *Sender);
    void ComboBox1Change(QObject *Sender);
    void German1Click(QObject *Sender);
    void English1Click(QObject *Sender);

    void AllesBerechnen();
    void ProfilBerechnen();
    void LastfallBerechnen();
    void ErgebnisAnzeigen();
    double Runden(double x, std::int32_t n);
    void SpracheDeutsch();
    void SpracheEnglisch();

    const TImageList &ImageList1() const { return *imageList_; }

protected:
    bool event(QEvent *event) override;

private:
    void connectHandlers();
    void applyLook();
    void profilGewaehlt(int shape);
    void eingabeUebernehmen(QLineEdit *edit, double &member);
    void bildZeigen(QLabel *image, int index);
    void ergebnisSchreiben(QLineEdit *field, double value);

    std::unique_ptr<Ui::TForm1> ui;
    std::unique_ptr<TImageList> imageList_;
    LANGID userLanguage_;
};

// Sets an edit's background, the way the old Color property did, in every state.
void setEditColor(QLineEdit *edit, const QColor &color);
QColor editColor(const QLineEdit *edit);

} // namespace kurvex
