#pragma once
// The ERP's packages, as SQL functions on a session's handle:
//   ZELTA.PKG_ZELTA.SET_EMPRESA(codigo)   selects the session's company (procedure). The company must
//                                          exist and be one the account may work with (ORA-20001,
//                                          ORA-20002); 0 selects no company; NULL clears the selection.
//   ZELTA.PKG_ZELTA.GET_EMPRESA            the code last passed to SET_EMPRESA; NULL before any.
//   ZELTA.SET_NLS_PARAMETERS               the plant's Brazilian national-language settings, kept as
//                                          session state under their Oracle names (NLS_DATE_FORMAT, ...).
//   ZELTA_PCP.PKG_PARAMETROS.FORMATA_COD_RASTREABILIDADE(empresa, sif, data)
//   ZELTA_PCP.PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE(empresa, codigo)
//                                          printed traceability codes (erp/TraceabilityCode.h); a
//                                          missing SIF is the company's.
#include "erp/ErpSessionState.h"

#include <memory>

namespace erp {

// Qualified routine name -> SQL function name.
QHash<QString, QString> routineNames();

// Registers every routine on state->db; the functions keep the state alive until the handle closes.
void registerRoutines(const std::shared_ptr<ErpSessionState> &state);

}  // namespace erp
