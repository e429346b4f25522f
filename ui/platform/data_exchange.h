// Dialog data exchange between a form's controls and the view's members.
//
// One CDataExchange runs one direction. Reading stops at the first refused value: its message is
// shown, the focus goes to its box with the whole text selected, and every later exchange call
// is skipped, so the members of later steps keep their values.
#pragma once

#include <QString>
#include <array>
#include <string>

class QAbstractButton;
class QWidget;

namespace glyphoria {

class CFormView;

class CDataExchange {
  public:
    CDataExchange(CFormView& form, bool saveAndValidate);

    const bool m_bSaveAndValidate;  // true: controls into members

    bool Failed() const { return m_failed; }
    QWidget* Control(int id) const;
    // Reports a refused value of the box `id`, puts the focus there and stops the exchange.
    void Fail(int id, const QString& message);
    // The box last exchanged as text; range checks refer to it.
    int m_lastTextId = 0;

  private:
    CFormView& m_form;
    bool m_failed = false;
};

// Edit box as a real number, an integer, or the whole text (UTF-8).
void DDX_Text(CDataExchange& dx, int id, double& value);
void DDX_Text(CDataExchange& dx, int id, int& value);
void DDX_Text(CDataExchange& dx, int id, std::string& value);
// Reading only: refuses a value outside [min, max] (and a value that is not a number at all).
void DDV_MinMaxDouble(CDataExchange& dx, double value, double min, double max);
// Check box state: 1 or 0.
void DDX_Check(CDataExchange& dx, int id, int& value);
// Binds a button control to a member once; later exchanges find it bound.
void DDX_Control(CDataExchange& dx, int id, QAbstractButton*& control);

}  // namespace glyphoria
