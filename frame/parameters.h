// The system parameters form: the settings records of every module.
//
// Namespace: kvl.
#pragma once

namespace kvl {

// "Parámetros del Sistema": runs the form until it is closed.
void UpdateKVL02000();

}  // namespace kvl
