#include "VandelProtectedText.h"
#include "Misc/Base64.h"
#include "VandelUtf8.h"

#if PLATFORM_WINDOWS
#include "Windows/WindowsHWrapper.h"
#include "Windows/AllowWindowsPlatformTypes.h"
#include <dpapi.h>
#include "Windows/HideWindowsPlatformTypes.h"
#endif

namespace
{
#if PLATFORM_WINDOWS
	// Hands the output of a data protection call back as an array and frees the system's copy.
	TArray<uint8> TakeBlob(DATA_BLOB& Blob)
	{
		TArray<uint8> Bytes(Blob.pbData, static_cast<int32>(Blob.cbData));
		LocalFree(Blob.pbData);
		return Bytes;
	}

	bool Protect(const FString& Text, FString& OutBase64)
	{
		const FTCHARToUTF8 Utf8(*Text);
		DATA_BLOB In{static_cast<DWORD>(Utf8.Length()), reinterpret_cast<BYTE*>(const_cast<ANSICHAR*>(Utf8.Get()))};
		DATA_BLOB Out{0, nullptr};
		if (!CryptProtectData(&In, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &Out))
		{
			return false;
		}
		OutBase64 = FBase64::Encode(TakeBlob(Out));
		return true;
	}

	bool Unprotect(const FString& Base64, FString& OutText)
	{
		TArray<uint8> Protected;
		if (!FBase64::Decode(Base64, Protected))
		{
			return false;
		}
		DATA_BLOB In{static_cast<DWORD>(Protected.Num()), Protected.GetData()};
		DATA_BLOB Out{0, nullptr};
		if (!CryptUnprotectData(&In, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &Out))
		{
			return false;
		}
		const TArray<uint8> Plain = TakeBlob(Out);
		OutText = Vandel::Utf8ToString(Plain, Plain.Num());
		return true;
	}
#else
	// The plug-in keeps the password only in the Windows per-user protected form. Elsewhere nothing can protect it, so
	// nothing is protected (the credentials hold the user name alone) and nothing protected can be read back.
	bool Protect(const FString& Text, FString& OutBase64)
	{
		return false;
	}

	bool Unprotect(const FString& Base64, FString& OutText)
	{
		return false;
	}
#endif
}

bool Vandel::SetProtectedField(FJsonObject& Object, const FString& Name, const FString& Text)
{
	FString Protected;
	if (!Protect(Text, Protected))
	{
		return false;
	}
	Object.SetStringField(Name, Protected);
	return true;
}

FString Vandel::GetProtectedField(const FJsonObject& Object, const FString& Name, const FString& PlainName)
{
	FString Text;
	if (Object.HasField(Name))
	{
		FString Protected;
		return Object.TryGetStringField(Name, Protected) && Unprotect(Protected, Text) ? Text : FString();
	}
	return Object.TryGetStringField(PlainName, Text) ? Text : FString();
}
