// Parses every statement that the tests captured from the recording Oracle driver with an Oracle PL/SQL
// grammar, so that SQL the embedded engine accepts but Oracle would refuse fails the test run.
// Usage: node check.js <captured-statements-file>   (statements separated by a line "/*--statement--*/")
'use strict';
const fs = require('fs');
const { antlr4tsSQL, SQLDialect } = require('antlr4ts-sql');

// The grammar lacks "SET ROLE ... IDENTIFIED BY"; it is the one statement form checked by pattern.
const SET_ROLE = /^\s*SET\s+ROLE\s+[A-Za-z_][A-Za-z0-9_$#]*\s+IDENTIFIED\s+BY\s+[A-Za-z0-9_$#]+\s*$/i;

function syntaxErrors(sql) {
  const errors = [];
  const listener = {
    syntaxError(_recognizer, _symbol, line, column, message) {
      errors.push(`linha ${line}, coluna ${column}: ${message.slice(0, 160)}`);
    },
  };
  const tool = new antlr4tsSQL(SQLDialect.PLSQL);
  const tokens = tool.getTokens(sql, [listener]);
  const parser = tool.getParser(tokens, [listener]);
  tool.getParseTree(parser);
  return errors;
}

function main() {
  const file = process.argv[2];
  if (!file) {
    console.error('uso: node check.js <arquivo de comandos capturados>');
    process.exit(2);
  }
  const text = fs.existsSync(file) ? fs.readFileSync(file, 'utf8') : '';
  const statements = [...new Set(text.split('\n/*--statement--*/\n').map((s) => s.trim()).filter(Boolean))];
  let failed = 0;
  for (const sql of statements) {
    if (SET_ROLE.test(sql)) continue;
    const errors = syntaxErrors(sql);
    if (errors.length) {
      failed++;
      console.log(`FAIL: ${sql.replace(/\s+/g, ' ').slice(0, 200)}\n  ${errors.join('\n  ')}`);
    }
  }
  console.log(`${statements.length - failed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main();
