#pragma once

#include "CoreMinimal.h"
#include "Interfaces/IHttpBase.h"

namespace EHttpResponseCodes
{
	enum Type
	{
		Unknown = 0,
		Continue = 100,
		Ok = 200,
		Created = 201,
		Accepted = 202,
		NoContent = 204,
		Moved = 301,
		Redirect = 302,
		NotModified = 304,
		BadRequest = 400,
		Denied = 401,
		Forbidden = 403,
		NotFound = 404,
		RequestTimeout = 408,
		Conflict = 409,
		TooManyRequests = 429,
		ServerError = 500,
		ServiceUnavail = 503,
	};

	inline bool IsOk(int32 StatusCode)
	{
		return StatusCode >= 200 && StatusCode <= 206;
	}
}

/** The reply to a request: any HTTP status, with its headers and body. */
class IHttpResponse : public IHttpBase
{
public:
	virtual int32 GetResponseCode() const = 0;
	/** The body decoded as UTF-8. */
	virtual FString GetContentAsString() const = 0;
};

typedef TSharedPtr<IHttpResponse, ESPMode::ThreadSafe> FHttpResponsePtr;
typedef TSharedRef<IHttpResponse, ESPMode::ThreadSafe> FHttpResponseRef;
