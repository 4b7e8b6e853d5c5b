-- Main data of the R20 report: the outputs of each production order per product, habilitation, US lot
-- and destination country (branch A), and the production orders without outputs with zeros (branch B).
-- Branch A keeps every output group as a row of its own (UNION ALL): two groups that differ only in a
-- grouping key that is not a column (a separation lot while the US-lot switch is off, inspection data
-- that give the same SIF text) must not fall together and lose their figures. Branch B gives one row
-- per distinct combination of its columns.
-- Every branch covers only lines of the companies the user may see (ZELTA.EMPRESAS_PERMITIDAS): line
-- 0 means every one of them. A range of days covers its last day to its end (from the midnight that
-- starts the first day to before the one that ends the last), whatever the time of day the dates hold.
-- Branch A adds the lots up in two steps: first per order item, day and separation lot, with small
-- keys, then those sums per group. Sorting every lot with the texts of its group took most of the time
-- of a long history; the groups and their figures are the same, on any data: every key of a group is
-- a column of a row found by its primary key from the item or the order, or a key of the first step.
SELECT V.SIF,
       V.CODIGO_RASTREABILIDADE,
       V.REFERENCIA_RASTREABILIDADE,
       V.VOLUME,
       V.PESO,
       V.MEDIA_VOLUME,
       REPLACE(TO_CHAR(ROUND(V.MEDIA_PECAS, 2), 'fm90.90'), '.', ',') MEDIA_PECAS,
       V.DATA_PRODUCAO,
       V.CODIGO_PRODUTO,
       V.DESCRICAO_PRODUTO,
       V.CONSERVACAO,
       V.HABILITACAO,
       V.TIPO_PROCESSO,
       V.PROCESSO,
       V.NOME_USUARIO,
       V.QUANTIDADE,
       V.OP,
       V.DESTINO,
       NVL(TO_CHAR(V.ID_LOTE_SEPARACAO), '') ID_LOTE_SEPARACAO
  FROM (
        -- A: production orders with outputs
        SELECT 'Serviço de Inspeção Federal - SIF ' ||
               CASE WHEN LP.SIF IS NOT NULL AND LP.LOCAL_PRODUCAO IS NOT NULL
                    THEN LP.SIF || ' - ' || LP.LOCAL_PRODUCAO
                    ELSE EMP.SIF || ' - ' || NVL(LP.LOCAL_PRODUCAO, EMP.CIDADE || '-' || EMP.UF)
               END SIF,
               CASE WHEN I.RASTREABILIDADE IS NULL
                    THEN ZELTA_PCP.PKG_PARAMETROS.FORMATA_COD_RASTREABILIDADE(
                             I.CODIGO_EMPRESA, NVL(LP.SIF, EMP.SIF), NVL(I.DATA_ABATE, LG.DATA_PRODUCAO))
                    ELSE ZELTA_PCP.PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE(I.CODIGO_EMPRESA, I.RASTREABILIDADE)
               END CODIGO_RASTREABILIDADE,
               ROUND(SUM(LG.QUANTIDADE), 2) QUANTIDADE,
               SUM(LG.VOLUME) VOLUME,
               SUM(LG.PESO) PESO,
               SUM(LG.PESO) / SUM(LG.VOLUME) MEDIA_VOLUME,
               -- A group whose quantities sum to 0 averages 0, as an order without outputs does.
               CASE WHEN SUM(LG.QUANTIDADE) = 0 THEN 0 ELSE SUM(LG.PESO) / SUM(LG.QUANTIDADE) END MEDIA_PECAS,
               F.REFERENCIA_RASTREABILIDADE,
               LG.DATA_PRODUCAO,
               TO_NUMBER(P.CODIGO_PRODUTO) CODIGO_PRODUTO,
               P.DESCRICAO DESCRICAO_PRODUTO,
               NVL(T.DESCRICAO, '-') CONSERVACAO,
               NVL(D.DESCRICAO, 'MI') HABILITACAO,
               NVL(D.PRIORIDADE, 0) PRIORIDADE,
               LP.TIPO_PROCESSO,
               DECODE(LP.TIPO_PROCESSO, 'M', 'Rastreabilidade - Síntese de Produção (Abate)',
                                        'D', 'Rastreabilidade - Síntese de Produção (Desossa)', NULL) PROCESSO,
               USER NOME_USUARIO,
               TP.ID_TABELA_PCP OP,
               NVL(PA.DESCRICAO, 'MERCADO INTERNO') DESTINO,
               -- US lot: the date of the separation lot (ddmmyy), the product code, its sequence in two digits.
               CASE WHEN LG.EM_LOTE_EUA = 1
                    THEN TO_CHAR(LG.DATA_LOTE, 'DDMMYY') || TO_CHAR(P.CODIGO_PRODUTO) || LPAD(LG.SEQUENCIA_LOTE, 2, '0')
               END ID_LOTE_SEPARACAO
          FROM (
                -- the output lots that pass every filter but the one on destinations, added up per order item,
                -- day and separation lot: the item fixes the product, its family and its sales order, the
                -- order fixes the line and the company, so the groups below only gather these sums
                SELECT TP.ID_TABELA_PCP, I.ID_ITEM_TABELA_PCP, L.DATA_PRODUCAO, LS.SEQUENCIA_LOTE, LS.DATA_LOTE,
                       -- 1 when the US lot code is asked for and the lot belongs to a separation lot, dated
                       -- or not: the code then stands, and it is a grouping key of its own
                       CASE WHEN :AGRUPA_LOTE_EUA = 1
                            THEN CASE WHEN LS.ID_LOTE_SEPARACAO IS NOT NULL THEN 1 ELSE 0 END
                            ELSE 0
                       END EM_LOTE_EUA,
                       SUM(L.QUANTIDADE) QUANTIDADE, COUNT(*) VOLUME, SUM(L.PESO) PESO
                  FROM ZELTA_PCP.LOTE_ENTRADA L
                  JOIN ZELTA_PCP.TABELA_PCP TP ON TP.ID_TABELA_PCP = L.ID_TABELA_PCP
                  JOIN ZELTA_PCP.ITEM_TABELA_PCP I ON I.ID_ITEM_TABELA_PCP = L.ID_ITEM_TABELA_PCP
                                                  AND I.ID_TABELA_PCP = TP.ID_TABELA_PCP
                  JOIN ZELTA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
                  JOIN ZELTA_VEN.TIPO_CONSERVACAO T ON T.ID_TIPO_CONSERVACAO = P.ID_TIPO_CONSERVACAO
                  JOIN ZELTA_PCP.GRUPO G ON G.ID_GRUPO = P.ID_GRUPO
                  JOIN ZELTA_PCP.FAMILIA F ON F.ID_FAMILIA = G.ID_FAMILIA
                  JOIN ZELTA_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = TP.ID_LINHA_PRODUCAO
                  JOIN ZELTA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = LP.CODIGO_EMPRESA
                  -- Separation lots of the output lot (US lots): a row per automatic production whose
                  -- pre-label is in a separation lot (the chain complete), one row without any when none is.
                  -- Pre-label and separation lot are found by their ids, so each such production gives one row.
                  LEFT JOIN ZELTA_PCP.PRODUCAO_AUTOMATICA PAU
                         ON PAU.ID_LOTE_ENTRADA = L.ID_LOTE_ENTRADA
                        AND EXISTS (SELECT 1
                                      FROM ZELTA_PCP.PRE_ETIQUETA PEC
                                      JOIN ZELTA_PCP.LOTE_SEPARACAO LSC ON LSC.ID_LOTE_SEPARACAO = PEC.ID_LOTE_SEPARACAO
                                     WHERE PEC.ID_PRE_ETIQUETA = PAU.ID_PRE_ETIQUETA)
                  LEFT JOIN ZELTA_PCP.PRE_ETIQUETA PE ON PE.ID_PRE_ETIQUETA = PAU.ID_PRE_ETIQUETA
                  LEFT JOIN ZELTA_PCP.LOTE_SEPARACAO LS ON LS.ID_LOTE_SEPARACAO = PE.ID_LOTE_SEPARACAO
                 WHERE TP.ID_TABELA_PCP IN (SELECT NUMERO FROM ZELTA.CLAUSULA_IN WHERE CHAVE = 1)
                   AND LP.TIPO_PROCESSO = 'D'
                   AND P.CODIGO_PRODUTO = DECODE(:CODIGO_PRODUTO, 0, P.CODIGO_PRODUTO, :CODIGO_PRODUTO)
                   AND LP.ID_LINHA_PRODUCAO = DECODE(:ID_LINHA_PRODUCAO, 0, LP.ID_LINHA_PRODUCAO, :ID_LINHA_PRODUCAO)
                   AND LP.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM ZELTA.EMPRESAS_PERMITIDAS)
                   AND ((:FILTRAR_DATA_PRODUCAO = 1 AND L.DATA_PRODUCAO >= TO_DATE(:DATA_INICIAL, 'YYYY-MM-DD')
                                                        AND L.DATA_PRODUCAO < TO_DATE(:DATA_FINAL, 'YYYY-MM-DD') + 1)
                        OR :FILTRAR_DATA_PRODUCAO = 0)
                   AND ((:FILTRAR_DATA_ABATE = 1 AND L.DATA_ABATE >= TO_DATE(:DATA_ABATE_INICIAL, 'YYYY-MM-DD')
                                                     AND L.DATA_ABATE < TO_DATE(:DATA_ABATE_FINAL, 'YYYY-MM-DD') + 1)
                        OR :FILTRAR_DATA_ABATE = 0)
                   AND ((:FILTRAR_TIPO_PECA = 1 AND F.REFERENCIA_RASTREABILIDADE IN
                             (SELECT NUMERO FROM ZELTA.CLAUSULA_IN WHERE CHAVE = 2))
                        OR :FILTRAR_TIPO_PECA = 0)
                   AND L.ID_ITEM_LOTE_DEVOLUCAO IS NULL
                   AND L.ID_ITEM_RECEPCAO_PRODUTO IS NULL
                   AND TP.ID_TABELA_PCP NOT IN (SELECT NUMERO FROM ZELTA.CLAUSULA_IN WHERE CHAVE = 4 AND NUMERO IS NOT NULL)
                 GROUP BY TP.ID_TABELA_PCP, I.ID_ITEM_TABELA_PCP, L.DATA_PRODUCAO, LS.SEQUENCIA_LOTE, LS.DATA_LOTE,
                          CASE WHEN LS.ID_LOTE_SEPARACAO IS NOT NULL THEN 1 ELSE 0 END
               ) LG
          -- each key below finds the one row the grouping above has joined: outer joins keep the sums
          -- first and look each row up by its key
          LEFT JOIN ZELTA_PCP.TABELA_PCP TP ON TP.ID_TABELA_PCP = LG.ID_TABELA_PCP
          LEFT JOIN ZELTA_PCP.ITEM_TABELA_PCP I ON I.ID_ITEM_TABELA_PCP = LG.ID_ITEM_TABELA_PCP
          LEFT JOIN ZELTA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
          LEFT JOIN ZELTA_VEN.TIPO_CONSERVACAO T ON T.ID_TIPO_CONSERVACAO = P.ID_TIPO_CONSERVACAO
          LEFT JOIN ZELTA_PCP.GRUPO G ON G.ID_GRUPO = P.ID_GRUPO
          LEFT JOIN ZELTA_PCP.FAMILIA F ON F.ID_FAMILIA = G.ID_FAMILIA
          LEFT JOIN ZELTA_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = TP.ID_LINHA_PRODUCAO
          LEFT JOIN ZELTA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = LP.CODIGO_EMPRESA
          LEFT JOIN ZELTA_VEN.ORDEM_VENDA O ON O.ID_ORDEM_VENDA = I.ID_ORDEM_VENDA
          LEFT JOIN ZELTA_PEC.DESTINO_ABATE D ON D.ID_DESTINO_ABATE = O.ID_DESTINO_ABATE
          LEFT JOIN ZELTA_FIS.PAIS PA ON PA.ID_PAIS = O.PAIS_DESTINO
         WHERE ((:FILTRAR_DESTINO = 1 AND NVL(D.SIGLA, 'MI') IN
                     (SELECT CARACTER FROM ZELTA.CLAUSULA_IN WHERE CHAVE = 3))
                OR :FILTRAR_DESTINO = 0)
         GROUP BY EMP.SIF, EMP.CIDADE, EMP.UF, LP.SIF, LP.LOCAL_PRODUCAO,
                  LP.TIPO_PROCESSO, LG.DATA_PRODUCAO,
                  P.CODIGO_PRODUTO, P.DESCRICAO,
                  T.DESCRICAO, D.DESCRICAO, D.PRIORIDADE,
                  I.DATA_ABATE, I.RASTREABILIDADE,
                  TP.ID_TABELA_PCP, F.REFERENCIA_RASTREABILIDADE, PA.DESCRICAO,
                  I.CODIGO_EMPRESA,
                  -- the US lot expression is made of these and the product code; grouping by them
                  -- splits the rows of a product per separation lot whether or not the switch is on
                  LG.SEQUENCIA_LOTE, LG.DATA_LOTE, LG.EM_LOTE_EUA
        UNION ALL
        -- B: production orders without outputs (key 4), with zeros; no other filter
        SELECT DISTINCT
               'Serviço de Inspeção Federal - SIF ' || EMP.SIF || ' - ' || EMP.CIDADE || '-' || EMP.UF SIF,
               ZELTA_PCP.PKG_PARAMETROS.FORMATA_COD_RASTREABILIDADE(I.CODIGO_EMPRESA, EMP.SIF, I.DATA_ABATE)
                   CODIGO_RASTREABILIDADE,
               0 QUANTIDADE,
               0 VOLUME,
               0 PESO,
               0 MEDIA_VOLUME,
               0 MEDIA_PECAS,
               F.REFERENCIA_RASTREABILIDADE,
               I.DATA_PRODUCAO,
               TO_NUMBER(P.CODIGO_PRODUTO) CODIGO_PRODUTO,
               P.DESCRICAO DESCRICAO_PRODUTO,
               '-' CONSERVACAO,
               'MI' HABILITACAO,
               0 PRIORIDADE,
               NULL TIPO_PROCESSO,
               DECODE(LP.TIPO_PROCESSO, 'M', 'Rastreabilidade - Síntese de Produção (Abate)',
                                        'D', 'Rastreabilidade - Síntese de Produção (Desossa)', NULL) PROCESSO,
               USER NOME_USUARIO,
               TP.ID_TABELA_PCP OP,
               'MERCADO INTERNO' DESTINO,
               NULL ID_LOTE_SEPARACAO
          FROM ZELTA_PCP.TABELA_PCP TP
          JOIN ZELTA_PCP.ITEM_TABELA_PCP I ON I.ID_TABELA_PCP = TP.ID_TABELA_PCP
          JOIN ZELTA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
          JOIN ZELTA_PCP.GRUPO G ON G.ID_GRUPO = P.ID_GRUPO
          JOIN ZELTA_PCP.FAMILIA F ON F.ID_FAMILIA = G.ID_FAMILIA
          JOIN ZELTA_PCP.LINHA_PRODUCAO LP ON LP.ID_LINHA_PRODUCAO = TP.ID_LINHA_PRODUCAO
          JOIN ZELTA_FIS.EMPRESA EMP ON EMP.CODIGO_EMPRESA = LP.CODIGO_EMPRESA
         WHERE TP.ID_TABELA_PCP IN (SELECT NUMERO FROM ZELTA.CLAUSULA_IN WHERE CHAVE = 4)
           AND LP.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM ZELTA.EMPRESAS_PERMITIDAS)
       ) V
 ORDER BY V.OP, V.DATA_PRODUCAO, V.PRIORIDADE, V.HABILITACAO, V.ID_LOTE_SEPARACAO NULLS LAST,
          V.DESTINO, V.CODIGO_PRODUTO
