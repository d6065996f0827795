#pragma once
// Marks what the module exports; everything else stays hidden in the shared library.

#define QUIL_TDI_EXPORT __attribute__((visibility("default")))
