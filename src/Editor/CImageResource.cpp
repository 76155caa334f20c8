/*
 * Dresses the palette button with the entry's file as its picture.
 */
#include "Editor/CImageResource.h"

#include "GUI/CButton.h"

void CImageResource::ConfigureButton(GUI::CButton* button)
{
    button->SetImage(mFile, "", "");
}
