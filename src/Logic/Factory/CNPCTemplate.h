#pragma once
// The template of non-player characters ("type" "npc"): the actor part and the dialog files the character talks
// with. Created by the registry's template factory, which owns it; non-player characters belong to their map.

#include "Logic/Factory/CActorTemplate.h"

class CNPCTemplate : public CActorTemplate
{
public:
    std::string GetType() override { return "CNPCTemplate"; }
    void Drop() override { delete this; }
    bool Load(CXml& xml) override;
    CPhysical* Create(std::wstring id) override;
    bool CoreMapObject() const override { return true; }

    std::vector<std::string> mDialogFiles;
};
