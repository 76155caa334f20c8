/*
 * Builds non-player characters from an XML file of the kind "npc". Load gathers the dialog files
 * and Create copies them into each new character, so characters of one template share no list.
 */
#include "Logic/Factory/CNPCTemplate.h"

#include "Logic/CNPC.h"
#include "Logic/CPhysicalManager.h"
#include "Map/PhysicalCategory.h"

bool CNPCTemplate::Load(CXml& xml)
{
    // Checked before the actor part, so a file of another type leaves the template untouched.
    if (xml.GetString(xml.GetRootNode(), "type") != "npc")
        return false;
    if (!CActorTemplate::Load(xml))
        return false;
    for (CXml::Node* dialog = xml.GetChild(nullptr, "dialog"); dialog; dialog = xml.GetSibl(dialog, "dialog"))
        mDialogFiles.push_back(xml.GetString(dialog, "file"));
    return true;
}

CPhysical* CNPCTemplate::Create(std::wstring id)
{
    CNPC* character = CPhysicalManager::GetSingleton()->CreateNPC(id);
    if (!character)
        return nullptr;
    character->SetCategory(PHYSICAL_NPC);
    Fill(character, DrawFraction());
    // Appended after the entries the character already has, in file order.
    character->mDialogs.mDialogFiles.insert(character->mDialogs.mDialogFiles.end(), mDialogFiles.begin(),
                                            mDialogFiles.end());
    return character;
}
