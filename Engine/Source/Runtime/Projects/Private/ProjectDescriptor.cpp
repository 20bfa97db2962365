#include "ProjectDescriptor.h"
#include "DescriptorJson.h"

using namespace UE::Projects::Private;

namespace
{
	bool ReadPluginReference(const nlohmann::json& Entry, FPluginReferenceDescriptor& OutPlugin, FText& OutFailReason)
	{
		if (!ReadString(Entry, "Name", OutPlugin.Name, OutFailReason) || !ReadBool(Entry, "Enabled", OutPlugin.bEnabled, OutFailReason)
			|| !ReadBool(Entry, "Optional", OutPlugin.bOptional, OutFailReason))
		{
			return false;
		}
		return !OutPlugin.Name.IsEmpty() || FailDescriptor(OutFailReason, TEXT("A 'Plugins' entry has no 'Name'"));
	}
}

bool FProjectDescriptor::Load(const FString& FileName, FText& OutFailReason)
{
	FString Text;
	return LoadDescriptorText(FileName, Text, OutFailReason) && Read(Text, OutFailReason);
}

bool FProjectDescriptor::Read(const FString& Text, FText& OutFailReason)
{
	nlohmann::json Object;
	return ParseDescriptorObject(Text, Object, OutFailReason)
		&& ReadFileVersion(Object, FileVersion, OutFailReason)
		&& ReadString(Object, "EngineAssociation", EngineAssociation, OutFailReason)
		&& ReadString(Object, "Category", Category, OutFailReason)
		&& ReadString(Object, "Description", Description, OutFailReason)
		&& ReadModules(Object, Modules, OutFailReason)
		&& ReadList(Object, "Plugins", Plugins, OutFailReason, ReadPluginReference);
}
