/*
 * Runs the graph node's post-compile validation on a small test skeleton and checks what reaches
 * the compiler log. Each case sets up a new node, a new generated class with or without the
 * skeleton, and a new log, so no message carries over to the next case. A case expects either an
 * empty log or exactly one warning, whose text and link to the node are then compared.
 */
#include "AnimGraphNode_BounzelPhysics.h"
#include "Animation/AnimBlueprintGeneratedClass.h"
#include "Animation/Skeleton.h"
#include "Engine/SkeletalMesh.h"
#include "Kismet2/CompilerResultsLog.h"
#include "Misc/AutomationTest.h"
#include "Misc/UObjectToken.h"
#include "Testing/TestSkeletalMeshBuilder.h"
#include "UObject/Package.h"

#if WITH_DEV_AUTOMATION_TESTS

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsEdNodeCompileWarningsTest, "BounzelPhysicsEd.Node.CompileWarnings",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FBounzelPhysicsEdNodeCompileWarningsTest::RunTest(const FString& Parameters)
{
	USkeletalMesh* Mesh = FTestSkeletalMeshBuilder()
							  .AddBone(TEXT("root"), NAME_None, FTransform::Identity)
							  .AddChain(TEXT("hair"), TEXT("root"), 3, FVector(0.0, 0.0, -10.0))
							  .Build();
	USkeleton* Skeleton = Mesh->GetSkeleton();

	struct FCase
	{
		const TCHAR* Name;
		bool bWithSkeleton;
		FName RootBone;
		TArray<FName> ExcludeBones;
		// The message as written in the source, with its @@ placeholder; null means that
		// validation must stay silent.
		const TCHAR* Expected;
	};
	const FCase Cases[] = {
		{TEXT("empty root bone"), true, NAME_None, {}, TEXT("@@ RootBone is empty.")},
		{TEXT("root bone missing from the skeleton"), true, TEXT("tail_01"), {}, TEXT("@@ RootBone is empty.")},
		{TEXT("no target skeleton"), false, NAME_None, {}, nullptr},
		{TEXT("root bone excluded, twice"), true, TEXT("hair_01"), {TEXT("hair_02"), TEXT("hair_01"), TEXT("hair_01")},
			TEXT("@@ ExcludeBones should NOT has RootBone.")},
		{TEXT("valid root bone"), true, TEXT("hair_01"), {TEXT("hair_02")}, nullptr},
	};
	for (const FCase& Case : Cases)
	{
		UAnimGraphNode_BounzelPhysics* GraphNode = NewObject<UAnimGraphNode_BounzelPhysics>(GetTransientPackage());
		GraphNode->Node.RootBone.BoneName = Case.RootBone;
		for (const FName& Excluded : Case.ExcludeBones)
		{
			GraphNode->Node.ExcludeBones.AddDefaulted_GetRef().BoneName = Excluded;
		}
		UAnimBlueprintGeneratedClass* CompiledClass = NewObject<UAnimBlueprintGeneratedClass>(GetTransientPackage());
		// Without a target skeleton there is nothing to look bones up in: that case has an empty
		// root bone too, yet expects no message.
		CompiledClass->TargetSkeleton = Case.bWithSkeleton ? Skeleton : nullptr;

		FCompilerResultsLog Log;
		GraphNode->ValidateAnimNodePostCompile(Log, CompiledClass, 0);
		if (!Case.Expected)
		{
			TestEqual(FString(Case.Name) + TEXT(": messages"), Log.Messages.Num(), 0);
			continue;
		}
		// The case that lists hair_01 twice among the excluded bones still expects 1 warning, not
		// one for each match.
		TestEqual(FString(Case.Name) + TEXT(": warnings"), Log.NumWarnings, 1);
		// The count is checked before index 0 is read.
		if (!TestEqual(FString(Case.Name) + TEXT(": messages"), Log.Messages.Num(), 1))
		{
			continue;
		}
		const TSharedRef<FTokenizedMessage>& Message = Log.Messages[0];
		TestEqual(FString(Case.Name) + TEXT(": severity"), Message->GetSeverity(), EMessageSeverity::Warning);
		const FString Text = Message->ToText().ToString();
		// The log replaces @@ with the node's own title, so only the rest is compared: "@@
		// RootBone is empty." becomes " RootBone is empty.", with its leading space.
		const FString ExpectedTail = FString(Case.Expected).RightChop(2);
		TestTrue(FString(Case.Name) + TEXT(": text ") + Text, Text.EndsWith(ExpectedTail, ESearchCase::CaseSensitive));
		// The expected texts begin with @@, so the first token is the one that must link to the
		// node.
		const TSharedRef<IMessageToken>& Link = Message->GetMessageTokens()[0];
		TestTrue(FString(Case.Name) + TEXT(": @@ links to the node"),
			Link->GetType() == EMessageToken::Object
				&& StaticCastSharedRef<FUObjectToken>(Link)->GetObject().Get() == GraphNode);
	}
	return true;
}

#endif
