-- ZELTA_PEC: livestock and slaughter (habilitations and per-company parameters).

-- Slaughter destinations: the markets a production is eligible for (habilitations).
CREATE TABLE ZELTA_PEC.DESTINO_ABATE (
  ID_DESTINO_ABATE               NUMBER(6)    NOT NULL PRIMARY KEY,
  DESCRICAO                      VARCHAR2(60) NOT NULL,
  SIGLA                          VARCHAR2(10) NOT NULL,
  PRIORIDADE                     NUMBER(3)    DEFAULT 0 NOT NULL,
  CLASSIFICADO_ABATE             NUMBER(1)    DEFAULT 0 NOT NULL,
  CLASSIFICACAO_RASTREABILIDADE  VARCHAR2(10),
  ATIVO                          NUMBER(1)    DEFAULT 1 NOT NULL
);
CREATE UNIQUE INDEX ZELTA_PEC.DESTINO_ABATE_UK_SIGLA ON DESTINO_ABATE (SIGLA);

CREATE TABLE ZELTA_PEC.PARAMETROS (
  CODIGO_EMPRESA                  NUMBER(4) NOT NULL PRIMARY KEY,  -- ZELTA_FIS.EMPRESA
  DATA_EMISSAO_RELATORIO          NUMBER(1) DEFAULT 0 NOT NULL,    -- 1: reports print their issue date
  UTILIZA_DESCLASSIFICACAO_BANDA  NUMBER(1) DEFAULT 0 NOT NULL     -- 1: final provenance per carcass side
);
