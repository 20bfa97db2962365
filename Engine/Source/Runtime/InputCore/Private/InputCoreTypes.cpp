/*
 * Defines the shared key constants, each identified by the text given here. Keys compare by name
 * alone, so changing a string makes that key unequal to keys built from the old name.
 */
#include "InputCoreTypes.h"
#include "Modules/ModuleManager.h"

const FKey EKeys::AnyKey(TEXT("AnyKey"));
const FKey EKeys::LeftMouseButton(TEXT("LeftMouseButton"));
const FKey EKeys::RightMouseButton(TEXT("RightMouseButton"));
const FKey EKeys::MiddleMouseButton(TEXT("MiddleMouseButton"));
const FKey EKeys::SpaceBar(TEXT("SpaceBar"));
const FKey EKeys::Delete(TEXT("Delete"));
const FKey EKeys::Escape(TEXT("Escape"));
const FKey EKeys::Enter(TEXT("Enter"));
const FKey EKeys::Q(TEXT("Q"));
const FKey EKeys::W(TEXT("W"));
const FKey EKeys::E(TEXT("E"));
const FKey EKeys::R(TEXT("R"));
// NAME_None makes IsValid return false for this key.
const FKey EKeys::Invalid(NAME_None);

IMPLEMENT_MODULE(FDefaultModuleImpl, InputCore)
