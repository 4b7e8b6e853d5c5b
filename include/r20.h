/* r20.h: the functions of libr20.so, the report library of report R20 ("R20 - Rastreabilidade -
 * Sintese de Produção (Desossa)"), as a host program calls them. One declaration, shared by the
 * library's definitions and by r20-host.
 *
 * Every function runs on the caller's thread (the host's user-interface thread), returns 0 on success
 * and 1 on failure, and lets no exception out; after a failure R20UltimoErro() gives the message.
 * Texts are 8-bit: the connection text in the host's code page, file names in the file system's
 * encoding, filters and printer queue in the locale's encoding.
 *
 * The host's order: DBSyncXE, then SetEmpresa when it selects a company, then the report, then
 * LibExit. After LibExit every function fails; the library never starts twice in one process. */
#ifndef R20_H
#define R20_H

#include <stdint.h>

#if defined(__GNUC__)
#define R20_API __attribute__((visibility("default")))
#else
#define R20_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Configures the connection from name=value lines (SERVER NAME, USER NAME, PASSWORD, DEFAULT COMPANY;
 * DRIVER picks the engine) and opens it. The two numbers are not read. */
R20_API int DBSyncXE(uint32_t reserved1, uint32_t reserved2, const char *connectionText);

/* Selects the company of the session. */
R20_API int SetEmpresa(double codigo_empresa);

/* Creates and shows the R20 filter form: modal (non-zero) returns when the user closes it. */
R20_API int Ex_F_RRastreabilidadeSinteseDesossaV6(uint32_t reserved, uint8_t modal);

/* Releases the library's long-lived objects. */
R20_API int LibExit(void);

/* The message of the last failed call (UTF-8), empty after a success; valid until the next call. */
R20_API const char *R20UltimoErro(void);

/* Writes the report without a window. `filtros`: name=value lines, one per control of the filter form
 * (see the README); `arquivo`: the output file, whose extension picks the format: .pdf (PDF), .raf
 * (the report archive, which the preview opens and prints as it was generated) or .xlsx (a workbook
 * of the run's data). `paginas`, when not null, receives the pages written. */
R20_API int R20ExportaRelatorio(const char *filtros, const char *arquivo, int *paginas);

/* Prints the report without a window on a queue of the system's print service ("Default" or empty:
 * the default queue), with the same filters. `paginas` receives the pages printed. */
R20_API int R20ImprimeRelatorio(const char *filtros, const char *fila, int *paginas);

/* Writes a report archive (.raf) as PDF; no database needed. */
R20_API int R20ConverteArquivo(const char *arquivoRaf, const char *arquivoPdf, int *paginas);

/* Shows a report archive (.raf) in the preview window, modally; no database needed. */
R20_API int R20AbreArquivo(const char *arquivoRaf);

#ifdef __cplusplus
}
#endif

#endif /* R20_H */
