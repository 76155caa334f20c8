/*
 * Defines the special members where the owned types are complete, because destroying their
 * unique_ptr members requires full definitions.
 */
#include "Logic/Effects/SEffectNode.h"

#include "Logic/Effects/CTargetChooser.h"
#include "Logic/Effects/IDefferedLoadable.h"

SEffectNode::SEffectNode() = default;
SEffectNode::SEffectNode(int value) : mValue(value) {}
SEffectNode::~SEffectNode() = default;
SEffectNode::SEffectNode(SEffectNode&&) noexcept = default;
SEffectNode& SEffectNode::operator=(SEffectNode&&) noexcept = default;
