#pragma once
// The module's warnings: the call site's file, qualified function and line, the message, the module's
// author tag and date.

#include "zorv/DevService.h"

#define QUIL_TDI_AUTHOR L"quil-tdi"
#define QUIL_TDI_DATE L"2026-12-27"

#define QUIL_WARN(message) ZORV_DEBUG_WARN((message), QUIL_TDI_AUTHOR, QUIL_TDI_DATE)
