-- ZELTA: objects private to one database session (created empty for each session, like Oracle's
-- global temporary tables), so two sessions never see each other's rows.

-- Key-tagged value lists that scope the reports' queries. A list is all rows of one CHAVE.
CREATE TABLE ZELTA.CLAUSULA_IN (
  CHAVE     NUMBER(10) NOT NULL,
  NUMERO    NUMBER,
  CARACTER  VARCHAR2(4000),
  DATA      DATE
);
-- By key, and by value within a key: whether a value is in a list is one lookup.
CREATE INDEX ZELTA.CLAUSULA_IN_IX1 ON CLAUSULA_IN (CHAVE, NUMERO);

-- The companies the logged-in account may work with, filled at login.
CREATE TABLE ZELTA.EMPRESAS_PERMITIDAS (
  CODIGO_EMPRESA  NUMBER(4) NOT NULL PRIMARY KEY
);
