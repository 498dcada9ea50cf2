// A morphology rule's stored style edited in form 3200, the rule's name read-only.
#include "reader/annotations/EditMorphologyRuleStyle.h"

#include "reader/annotations/EditCategoryForm.h"
#include "content/userdata/ReaderPrefs.h"

// The members are filled one by one instead of through LoadCategory, because this record keeps its
// on and off flags apart from the colours: a colour may have a value while its flag is cleared.
bool EditStyleRecord(CAnnotationHost& host, StoredHighlightStyle& style, const char* name)
{
    CEditCategoryFormPpc form(host);
    form.SetName(name);
    form.m_bNameEditable = 0;
    form.m_bTextColour = style.hasTextColour ? 1 : 0;
    form.m_bBackColour = style.hasBackgroundColour ? 1 : 0;
    form.m_nUnderlineStyle = style.underlineStyle <= 5 ? style.underlineStyle : 0;
    form.m_bHighlight = style.use ? 1 : 0;
    form.m_rgbText = style.TextColour();
    form.m_rgbBack = style.BackgroundColour();
    form.m_rgbUnderline = style.UnderlineColour();
    if (form.RunModal() != kEditCategoryOK)
        return false;
    // The form's OK handling has already replaced the missing colour of a ticked box with black or
    // white, so the setters below are not given kNoColour.
    style.use = form.m_bHighlight;
    style.hasTextColour = form.m_bTextColour;
    style.hasBackgroundColour = form.m_bBackColour;
    style.underlineStyle = form.m_nUnderlineStyle;
    style.reserved2 = 0;
    // The form has no check box for the underline, so the flag follows from the style: 3 gives 1,
    // and 0 gives 0.
    style.hasUnderlineColour = form.m_nUnderlineStyle != 0 ? 1 : 0;
    // A colour switched off keeps its old value under the cleared flag.
    if (style.hasTextColour)
        style.SetTextColour(form.m_rgbText);
    if (style.hasBackgroundColour)
        style.SetBackgroundColour(form.m_rgbBack);
    if (style.hasUnderlineColour)
        style.SetUnderlineColour(form.m_rgbUnderline);
    return true;
}
