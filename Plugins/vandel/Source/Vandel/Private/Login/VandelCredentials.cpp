// The credentials file "credentials.json": the last successful login's user name and its password, protected for the
// current user, so that the cookie login can be repeated and the login form filled in.
#include "VandelLogin.h"
#include "VandelJson.h"
#include "VandelProtectedText.h"

bool FVandelLogin::SaveCredentials(const FString& User, const FString& Password)
{
	const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
	Object->SetStringField(TEXT("username"), User);
	Vandel::SetProtectedField(*Object, TEXT("password_protected"), Password);
	return Vandel::SaveOwnerOnlyJsonFile(Object, GetCredentialsFilePath());
}

bool FVandelLogin::LoadCredentials(FString& OutUser, FString& OutPassword)
{
	const TSharedPtr<FJsonObject> Object = Vandel::LoadJsonFile(GetCredentialsFilePath());
	if (!Object.IsValid())
	{
		return false;
	}
	FString User;
	OutUser = Object->TryGetStringField(TEXT("username"), User) ? User : FString();
	OutPassword = Vandel::GetProtectedField(*Object, TEXT("password_protected"), TEXT("password"));
	return true;
}
