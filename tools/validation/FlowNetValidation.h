// The validation page's section on the flow net and the gradients: the sheet pile's exit gradient
// against its exact answer, the net's classic check and mass balance, the default dams' gradients.
#pragma once

#include <QDir>
#include <string>

// The section's tables as Markdown; its pictures go into `out`.
std::string FlowNetTables(const QDir &out);
