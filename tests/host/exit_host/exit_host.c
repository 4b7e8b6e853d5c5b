/* A host program in C, as small as an ERP host can be: it loads libr20.so with dlopen, calls the
 * exports in the order given on its command line and leaves the way it is told to.
 *
 *   r20-exit-host LIBRARY CONNECTION-FILE STEP...
 *
 * Steps: dbsync (DBSyncXE with the file's bytes), empresa (SetEmpresa(1)), show (the R20 form, modal),
 * filtros=FILE (the filters of the exports that follow), exportar=FILE (R20ExportaRelatorio),
 * converter=ARCHIVE=PDF (R20ConverteArquivo), libexit, dlclose, exit (calls exit(7) at once), return
 * (returns 7 from the host's main).
 * Each call prints one line on standard output: the step, its status and R20UltimoErro (an export: its
 * pages before the message). Without
 * "exit" or "return" the host returns 7 after the last step; it returns 2 when it cannot start. */
#include "exit_host.h"

#include "r20.h"

#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The functions' types as r20.h declares them. */
typedef __typeof__(&DBSyncXE) DBSyncXEFn;
typedef __typeof__(&SetEmpresa) SetEmpresaFn;
typedef __typeof__(&Ex_F_RRastreabilidadeSinteseDesossaV6) ShowFn;
typedef __typeof__(&LibExit) LibExitFn;
typedef __typeof__(&R20UltimoErro) LastErrorFn;
typedef __typeof__(&R20ExportaRelatorio) ExportFn;
typedef __typeof__(&R20ConverteArquivo) ConvertFn;

static char *readFile(const char *path)
{
    FILE *file = fopen(path, "rb");
    if (!file) return NULL;
    size_t size = 0, capacity = 4096;
    char *text = malloc(capacity);
    size_t n;
    while (text && (n = fread(text + size, 1, capacity - size - 1, file)) > 0) {
        size += n;
        if (capacity - size - 1 == 0) text = realloc(text, capacity *= 2);
    }
    fclose(file);
    if (text) text[size] = '\0';
    return text;
}

int r20_exit_host(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "uso: %s BIBLIOTECA ARQUIVO-DE-CONEXAO PASSO...\n", argv[0]);
        return 2;
    }
    char *connection = readFile(argv[2]);
    void *library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!connection || !library) {
        fprintf(stderr, "não foi possível carregar %s ou ler %s: %s\n", argv[1], argv[2], dlerror());
        return 2;
    }
    DBSyncXEFn dbSync = (DBSyncXEFn)dlsym(library, "DBSyncXE");
    SetEmpresaFn setEmpresa = (SetEmpresaFn)dlsym(library, "SetEmpresa");
    ShowFn show = (ShowFn)dlsym(library, "Ex_F_RRastreabilidadeSinteseDesossaV6");
    LibExitFn libExit = (LibExitFn)dlsym(library, "LibExit");
    LastErrorFn lastError = (LastErrorFn)dlsym(library, "R20UltimoErro");
    ExportFn exportReport = (ExportFn)dlsym(library, "R20ExportaRelatorio");
    ConvertFn convertArchive = (ConvertFn)dlsym(library, "R20ConverteArquivo");
    if (!dbSync || !setEmpresa || !show || !libExit || !lastError || !exportReport || !convertArchive) {
        fprintf(stderr, "%s não exporta as funções do relatório R20\n", argv[1]);
        return 2;
    }
    char *filters = NULL;
    for (int i = 3; i < argc; ++i) {
        const char *step = argv[i];
        int status, pages = -1;
        if (strcmp(step, "dbsync") == 0) status = dbSync(0, 0, connection);
        else if (strncmp(step, "filtros=", 8) == 0) {
            free(filters);
            if (!(filters = readFile(step + 8))) {
                fprintf(stderr, "não foi possível ler %s\n", step + 8);
                return 2;
            }
            continue;
        } else if (strncmp(step, "exportar=", 9) == 0) status = exportReport(filters ? filters : "", step + 9, &pages);
        else if (strncmp(step, "converter=", 10) == 0) {
            char archive[4096];
            const char *pdf = strchr(step + 10, '=');
            if (!pdf || (size_t)(pdf - step - 10) >= sizeof archive) {
                fprintf(stderr, "converter=ARQUIVO=PDF: %s\n", step);
                return 2;
            }
            memcpy(archive, step + 10, (size_t)(pdf - step - 10));
            archive[pdf - step - 10] = '\0';
            status = convertArchive(archive, pdf + 1, &pages);
        }
        else if (strcmp(step, "empresa") == 0) status = setEmpresa(1);
        else if (strcmp(step, "show") == 0) status = show(0, 1);
        else if (strcmp(step, "libexit") == 0) status = libExit();
        else if (strcmp(step, "dlclose") == 0) {
            status = dlclose(library);
            library = NULL;
            printf("dlclose %d\n", status);
            fflush(stdout);
            continue;
        } else if (strcmp(step, "exit") == 0) {
            fflush(stdout);
            exit(7);
        } else if (strcmp(step, "return") == 0) {
            break;
        } else {
            fprintf(stderr, "passo desconhecido: %s\n", step);
            return 2;
        }
        if (!library) {
            fprintf(stderr, "%s depois de dlclose\n", step);
            return 2;
        }
        if (pages >= 0) printf("%s %d %d %s\n", step, status, pages, lastError());
        else printf("%s %d %s\n", step, status, lastError());
        fflush(stdout);
    }
    free(connection);
    free(filters);
    return 7;
}
